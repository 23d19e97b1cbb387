// References that read as none once their target is gone, and finding objects and components.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

// Base of the searches below. Stamp derives from it, so a search for Marker has to return both
// kinds.
class Marker : public Component {
 public:
  static constexpr std::string_view TypeName = "RefMarker";
};

// Unrelated to Marker, so it shows that a search by type passes over components of other types on
// the same object.
class Badge : public Component {
 public:
  static constexpr std::string_view TypeName = "RefBadge";
};

/// A marker of a kind of its own: found as a marker too.
class Stamp : public Marker {
 public:
  static constexpr std::string_view TypeName = "RefStamp";
};

class RefTest : public testing::SceneFixture {
 protected:
  // The scenes name components by their TypeName text, "RefMarker" and not Marker, so those
  // strings and the JSON in the tests have to change together.
  RefTest() {
    AddType<Marker>();
    AddType<Badge>();
    AddType<Stamp>();
  }

  // Scene 0 holds Target and its child Kid, each with a Marker; scene 1 holds only Elsewhere, so a
  // search for Target must come up empty once scene 1 is loaded. One frame has run when this
  // returns.
  void StartWithTarget() {
    WriteScenes({R"({"objects": [{"name": "Target", "components": [{"type": "RefMarker"}],
                                  "children": [{"name": "Kid", "components": [{"type": "RefMarker"}]}]}]})",
                 R"({"objects": [{"name": "Elsewhere"}]})"});
    Start();
    Step();
  }
};

TEST_F(RefTest, DestroyedObjectAndItsComponentsReadAsNoneOnlyAfterTheEndOfTheFrame) {
  StartWithTarget();
  GameObject* target = world().Find("Target");
  ASSERT_NE(target, nullptr);
  Ref<GameObject> object = target;
  Ref<Marker> marker = target->GetComponent<Marker>();
  // The child is never destroyed by name, so this reference shows that destroying a parent takes
  // its whole subtree along.
  Ref<Marker> kidMarker = world().Find("Target/Kid")->GetComponent<Marker>();

  // Destroy only dooms the object. The removal happens at the end of the frame that Step runs,
  // which is why the references are checked once before Step and once after it.
  world().Destroy(*target);
  EXPECT_EQ(object.Get(), target) << "still there until the frame ends";
  EXPECT_TRUE(marker);
  EXPECT_TRUE(kidMarker);

  Step();
  EXPECT_FALSE(object);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_FALSE(marker) << "a component reads as none with its object";
  EXPECT_FALSE(kidMarker) << "and so do the components below it";
}

TEST_F(RefTest, DestroyedComponentReadsAsNoneWhileItsObjectLivesOn) {
  StartWithTarget();
  Ref<GameObject> object = world().Find("Target");
  Ref<Marker> marker = object->GetComponent<Marker>();

  // This overload takes the component alone; the owner must survive the same end of frame that
  // removes the marker.
  world().Destroy(*marker);
  EXPECT_TRUE(marker);
  Step();
  EXPECT_FALSE(marker);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
}

TEST_F(RefTest, SceneLoadLeavesOldReferencesReadingNoneEvenWhenTheSameSceneComesBack) {
  StartWithTarget();
  Ref<GameObject> first = world().Find("Target");
  Ref<Marker> firstMarker = first->GetComponent<Marker>();

  // Scene 0 is already the active one, so this replaces every object with a new one of the same
  // name and path.
  engine().LoadScene(0);
  EXPECT_TRUE(first) << "the load waits for the end of the frame";
  Step();
  EXPECT_FALSE(first);
  EXPECT_FALSE(firstMarker);
  Ref<GameObject> second = world().Find("Target");
  ASSERT_TRUE(second);
  // References compare by the object they were made for, not by its name or its place in the
  // scene.
  EXPECT_FALSE(second == first);

  engine().LoadScene(1);
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(world().Find("Target"), nullptr);
}

TEST_F(RefTest, ReusedSlotDoesNotBringAnOldReferenceBack) {
  StartWithTarget();
  Ref<GameObject> old = &world().CreateObject("Old");
  // Saved while the object is alive, so that the loop below can recognise its slot by the index.
  ObjectId oldId = old.Id();
  world().Destroy(*old);
  Step();
  ASSERT_FALSE(old);

  // The registry hands freed slots out again; make objects until one lands on the old slot.
  GameObject* reuser = nullptr;
  // A freed slot need not be the next one handed out, so several objects may be made before the
  // index comes round. The limit of 100 turns a slot that never returns into a failure instead of
  // an endless loop.
  for (int i = 0; i < 100 && !reuser; ++i) {
    GameObject& o = world().CreateObject("New");
    if (o.Id().index == oldId.index) reuser = &o;
  }
  ASSERT_NE(reuser, nullptr) << "no new object reused the freed slot";
  EXPECT_FALSE(old);
  EXPECT_EQ(old.Get(), nullptr);
  // The index is equal by the way reuser was chosen, so the ids can differ only in what else they
  // hold. That difference keeps the old reference from resolving to the newcomer.
  EXPECT_NE(reuser->Id(), oldId);
  EXPECT_FALSE(Ref<GameObject>(reuser) == old);
}

TEST_F(RefTest, FindsByNamePathTagAndTypeAmongActiveObjectsOnly) {
  // Four objects are tagged Enemy, but Hidden is inactive itself and Deep sits under an inactive
  // parent, so a tag search may return only Enemy1 and Enemy2. Enemy2 is active with a disabled
  // marker, which parts searching for objects from searching for components.
  WriteScenes({R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RefBadge"}], "children": [
        {"name": "Panel", "children": [{"name": "Button", "components": [{"type": "RefMarker"}]}]},
        {"name": "Hidden", "active": false, "tag": "Enemy", "components": [{"type": "RefMarker"}]}]},
      {"name": "Enemy1", "tag": "Enemy", "components": [{"type": "RefMarker"}]},
      {"name": "Enemy2", "tag": "Enemy", "components": [{"type": "RefMarker", "enabled": false}]},
      {"name": "Sleeping", "active": false, "children": [
        {"name": "Deep", "tag": "Enemy", "components": [{"type": "RefMarker"}]}]}]})"});
  Start();
  Step();

  GameObject* canvas = world().Find("Canvas");
  GameObject* button = world().Find("Canvas/Panel/Button");
  GameObject* enemy1 = world().Find("Enemy1");
  GameObject* enemy2 = world().Find("Enemy2");
  ASSERT_TRUE(canvas && button && enemy1 && enemy2);
  EXPECT_EQ(button->Name(), "Button");
  EXPECT_EQ(world().Find("Button"), button) << "a bare name finds objects at any depth";

  struct Miss {
    const char* query;
    const char* why;
  };
  // Apart from the last two, these queries name objects that are in the scene, so a miss comes
  // from the rules of the search and not from absent content.
  for (const Miss& miss :
       {Miss{"Panel/Button", "a path starts from a root"}, Miss{"Canvas/Hidden", "inactive"},
        Miss{"Hidden", "inactive"}, Miss{"Sleeping", "inactive"}, Miss{"Sleeping/Deep", "under an inactive object"},
        Miss{"Canvas/Nope", "no such child"}, Miss{"Nobody", "no such object"}}) {
    EXPECT_EQ(world().Find(miss.query), nullptr) << miss.query << ": " << miss.why;
  }

  EXPECT_EQ(world().FindWithTag("Enemy"), enemy1);
  EXPECT_EQ(world().FindAllWithTag("Enemy"), (std::vector<GameObject*>{enemy1, enemy2}));
  EXPECT_EQ(world().FindWithTag("Boss"), nullptr);

  Marker* buttonMarker = button->GetComponent<Marker>();
  Marker* enemyMarker = enemy1->GetComponent<Marker>();
  EXPECT_EQ(world().FindAllOfType<Marker>(), (std::vector<Marker*>{buttonMarker, enemyMarker}))
      << "disabled components and inactive objects are left out";
  EXPECT_EQ(world().FindOfType<Marker>(), buttonMarker);

  // Find on a transform reaches the inactive child that the world's Find passes over, which is the
  // way to get hold of this marker.
  Marker* hiddenMarker = canvas->GetTransform().Find("Hidden")->Owner().GetComponent<Marker>();
  EXPECT_EQ(canvas->GetComponentInChildren<Marker>(), buttonMarker);
  EXPECT_EQ(canvas->GetComponentsInChildren<Marker>(), std::vector<Marker*>{buttonMarker});
  // Passing true takes in inactive objects as well, so Hidden's marker joins the list after
  // Button's, in the order of the tree.
  EXPECT_EQ(canvas->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{buttonMarker, hiddenMarker}));
  EXPECT_EQ(button->GetComponentInChildren<Badge>(), nullptr) << "children look down, not up";
  EXPECT_EQ(button->GetComponentInParent<Marker>(), buttonMarker) << "its own object comes first";
  EXPECT_EQ(button->GetComponentInParent<Badge>(), canvas->GetComponent<Badge>());
  // Canvas is a root without a Marker of its own, so the upward search runs out of parents and
  // gives null.
  EXPECT_EQ(canvas->GetComponentInParent<Marker>(), nullptr);
}

TEST_F(RefTest, FindsByTypeWithItsKindsInJoinOrderAcrossDestroysAndCompaction) {
  WriteScenes({R"({"objects": []})"});
  Start();
  // Markers, stamps (markers too) and badges mixed, as a level mixes its components.
  std::vector<GameObject*> objects;
  // Remainder 0 gets a Marker, 1 a Stamp and 2 neither, while each object gets a Badge. Objects 0
  // to 5 thus yield markers from 0, 1, 3 and 4.
  auto add = [&](int i) {
    GameObject& object = world().CreateObject("Object " + std::to_string(i));
    if (i % 3 == 0) object.AddComponent<Marker>();
    if (i % 3 == 1) object.AddComponent<Stamp>();
    object.AddComponent<Badge>();
    objects.push_back(&object);
  };
  // Rebuilds the answer object by object, in creation order. That is enough because no object here
  // carries more than one Marker or Stamp, and GetComponent for Marker finds a Stamp too.
  auto expected = [&] {
    std::vector<Marker*> markers;
    for (GameObject* object : objects) {
      if (Marker* m = object->GetComponent<Marker>()) markers.push_back(m);
    }
    return markers;
  };
  for (int i = 0; i < 30; ++i)
    add(i);
  Step();
  EXPECT_EQ(world().FindAllOfType<Marker>(), expected());
  // Of the indexes 0 to 29, those with remainder 1 are 1, 4 and so on up to 28, which makes ten.
  EXPECT_EQ(world().FindAllOfType<Stamp>().size(), 10u);
  EXPECT_EQ(world().FindOfType<Stamp>(), objects[1]->GetComponent<Stamp>());
  // Enough gone for the world to close up its lists, then more joining after them.
  for (size_t i = 0; i < 24; ++i)
    world().Destroy(*objects[i]);
  // The pointers are dropped before Step removes the objects, since expected() dereferences
  // whatever is left in the list. Objects 24 to 29 remain.
  objects.erase(objects.begin(), objects.begin() + 24);
  Step();
  for (int i = 30; i < 36; ++i)
    add(i);
  Step();
  EXPECT_EQ(world().FindAllOfType<Marker>(), expected());
  // After the erase, position 1 holds object 25, and 25 % 3 is 1, so it carries the first
  // surviving Stamp.
  EXPECT_EQ(world().FindOfType<Stamp>(), objects[1]->GetComponent<Stamp>());
}

TEST_F(RefTest, FindsByTypeWhatIsActiveAndEnabledAfterEverySwitch) {
  WriteScenes({R"({"objects": [
      {"name": "Parent", "components": [{"type": "RefMarker"}], "children": [
        {"name": "Child", "components": [{"type": "RefMarker"}, {"type": "RefStamp", "enabled": false}]}]},
      {"name": "Shelf", "active": false, "components": [{"type": "RefMarker"}]}]})"});
  Start();
  Step();
  GameObject* parent = world().Find("Parent");
  GameObject* child = world().Find("Parent/Child");
  // The world's Find skips inactive objects, so Shelf is taken from the roots, where it comes last
  // as in the file.
  GameObject* shelf = world().Roots().back();
  ASSERT_TRUE(parent && child && shelf->Name() == "Shelf");
  // Every marker in the order it joined; a search must find those active and enabled among them.
  std::vector<Marker*> all{parent->GetComponent<Marker>(), child->GetComponent<Marker>(), child->GetComponent<Stamp>(),
                           shelf->GetComponent<Marker>()};
  // Asks every marker for its own state on each call, giving an answer independent of the lists
  // the world searches.
  auto live = [&] {
    std::vector<Marker*> found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(found), [](Marker* m) { return m->IsActiveAndEnabled(); });
    return found;
  };
  struct Switch {
    const char* what;
    std::function<void()> make;
  };
  // The switches build on one another, so their order matters. The live count starts at 2 and goes
  // 3, 2, 0, 2, 0, 0, 4, 4, 5. Making the parent active again adds nothing, because its only
  // marker was disabled by the second switch. Components added on the way are appended to all,
  // which keeps it in join order.
  const Switch switches[] = {
      {"a disabled component enabled", [&] { child->GetComponent<Stamp>()->SetEnabled(true); }},
      {"a component disabled", [&] { parent->GetComponent<Marker>()->SetEnabled(false); }},
      {"the parent made inactive", [&] { parent->SetActive(false); }},
      {"the child moved out from under the inactive parent", [&] { child->GetTransform().SetParent(nullptr); }},
      {"the child moved under an inactive object", [&] { child->GetTransform().SetParent(&shelf->GetTransform()); }},
      {"a component added to an inactive object", [&] { all.push_back(&shelf->AddComponent<Stamp>()); }},
      {"the inactive object made active", [&] { shelf->SetActive(true); }},
      {"the parent made active again", [&] { parent->SetActive(true); }},
      {"a component added to an active object", [&] { all.push_back(&parent->AddComponent<Marker>()); }},
  };
  for (const Switch& s : switches) {
    s.make();
    // Taken after the switch and compared without a Step between, so a search has to reflect the
    // change at once.
    const std::vector<Marker*> expected = live();
    EXPECT_EQ(world().FindAllOfType<Marker>(), expected) << "after " << s.what;
    EXPECT_EQ(world().FindOfType<Marker>(), expected.empty() ? nullptr : expected.front()) << "after " << s.what;
  }
}

}  // namespace
}  // namespace rubble
