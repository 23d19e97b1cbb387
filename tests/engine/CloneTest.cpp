// Cloning live objects and templates into the scene.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

// One hook call. The component pointer serves as identity and is compared, never followed, so a
// note stays usable even if its component is gone.
struct Note {
  const Component* who;
  std::string hook;
  bool operator==(const Note&) const = default;
};
// Shared by all probes because hooks have no way to reach the fixture; each test relies on the
// fixture to empty it.
std::vector<Note> notes;

// Has no data of its own; it gives CloneProbe a component, rather than an object, to refer to.
class ClonePeer : public Component {
 public:
  static constexpr std::string_view TypeName = "ClonePeer";
};

// Carries one field for each case a clone must handle: a plain value, a reference into the tree,
// one out of it, one to a component, and a private value.
class CloneProbe : public Component {
 public:
  static constexpr std::string_view TypeName = "CloneProbe";

  int count = 0;
  Ref<GameObject> target;
  Ref<GameObject> outside;
  Ref<ClonePeer> peer;
  int secret = 0;

  void OnCreate() { notes.push_back({this, "create"}); }
  void OnStart() { notes.push_back({this, "start"}); }
  void OnFrame() { notes.push_back({this, "frame"}); }

  // The names here are the keys the JSON below uses under "fields". The secret is listed as
  // private, and the live clone test expects it to stay at its default in the copy.
  static constexpr auto Fields() {
    return std::tuple{Field("count", &CloneProbe::count), Field("target", &CloneProbe::target),
                      Field("outside", &CloneProbe::outside), Field("peer", &CloneProbe::peer),
                      PrivateField("secret", &CloneProbe::secret)};
  }
};

/// Clones the crate template in its first frame update.
class Spawner : public Component {
 public:
  static constexpr std::string_view TypeName = "CloneSpawner";

  Ref<GameObject> made;

  void OnFrame() {
    // Without this guard each further frame update would make another crate and replace the
    // reference the test reads.
    if (!made)
      made = &GetEngine().Instantiate(GetEngine().GetContent().Template("templates/crate.json"));
  }
};

class CloneTest : public testing::SceneFixture {
 protected:
  // Runs anew for each test. The types are registered and the content written before Start, since
  // the scene and the template refer to those types by name.
  CloneTest() {
    notes.clear();
    AddType<CloneProbe>();
    AddType<ClonePeer>();
    AddType<Spawner>();
    // Both references name the object "Lid", yet target resolves to the object itself and peer to
    // the ClonePeer on it, following the type of the field.
    WriteContent("templates/crate.json", R"({"name": "Crate", "tag": "Crates",
        "components": [{"type": "CloneProbe", "fields": {"count": 4, "target": {"object": "Lid"},
                                                          "peer": {"object": "Lid"}}}],
        "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "ClonePeer"}]}]})");
    // Tower covers the awkward cases: a reference down to Top, one from Top back up to Tower, one
    // to a separate root, a disabled component and an inactive child.
    WriteScenes({R"({"objects": [
        {"name": "Outside"},
        {"name": "Tower", "tag": "Towers", "position": [0, 0, 10], "components": [
           {"type": "CloneProbe", "fields": {"count": 3, "target": {"object": "Tower/Top"},
                                             "outside": {"object": "Outside"}, "peer": {"object": "Tower/Top"}}},
           {"type": "CloneProbe", "enabled": false}],
         "children": [
           {"name": "Top", "tag": "Roof", "position": [0, 2, 0], "scale": [1, 0.5, 1], "components": [
              {"type": "CloneProbe", "fields": {"count": 5, "target": {"object": "Tower"}}}, {"type": "ClonePeer"}]},
           {"name": "Cellar", "active": false, "components": [{"type": "CloneProbe"}]}]}]})"});
    Start();
    // Lets the originals get through their creation, start and first update, whose notes are then
    // dropped so that the tests begin with an empty list.
    Step();
    notes.clear();
  }

  // Filters by component address, not by name, because a clone has the same name as its original.
  // The order of the calls is kept.
  static std::vector<std::string> HooksOf(const Component* c) {
    std::vector<std::string> hooks;
    for (const Note& n : notes) {
      if (n.who == c)
        hooks.push_back(n.hook);
    }
    return hooks;
  }
};

GameObject& Child(GameObject& parent, const char* path) {
  Transform* t = parent.GetTransform().Find(path);
  // Throwing lets callers use the result as a reference without a null check; GoogleTest reports
  // the exception as a failure of that test.
  if (!t)
    throw std::runtime_error(std::string("no child ") + path);
  return t->Owner();
}

TEST_F(CloneTest, LiveCloneCopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
  GameObject& tower = *world().Find("Tower");
  GameObject& outside = *world().Find("Outside");
  // Set to something other than the default, so that a copied value would show as 42 instead of 0.
  tower.GetComponent<CloneProbe>()->secret = 42;

  GameObject& clone = engine().Instantiate(tower);
  ASSERT_NE(&clone, &tower);
  EXPECT_EQ(clone.GetWorld(), &world());
  EXPECT_EQ(clone.Name(), "Tower");
  EXPECT_EQ(clone.Tag(), "Towers");
  EXPECT_EQ(clone.GetTransform().Position(), (Vector3{0, 0, 10}));
  GameObject& top = Child(clone, "Top");
  GameObject& cellar = Child(clone, "Cellar");
  EXPECT_NE(&top, &Child(tower, "Top"));
  EXPECT_EQ(top.Tag(), "Roof");
  EXPECT_EQ(top.GetTransform().LocalScale(), (Vector3{1, 0.5f, 1}));
  EXPECT_FALSE(cellar.ActiveSelf());

  std::vector<CloneProbe*> probes = clone.GetComponents<CloneProbe>();
  // Must stop the test on failure, as the two elements are indexed below. The enabled probe comes
  // first, as in the scene.
  ASSERT_EQ(probes.size(), 2u);
  CloneProbe& root = *probes[0];
  EXPECT_EQ(root.count, 3);
  EXPECT_EQ(root.target.Get(), &top) << "a reference inside the tree lands on the copy";
  EXPECT_EQ(root.peer.Get(), top.GetComponent<ClonePeer>());
  EXPECT_EQ(root.outside.Get(), &outside) << "a reference out of the tree stays";
  EXPECT_EQ(root.secret, 0) << "private fields are not copied";
  EXPECT_FALSE(probes[1]->Enabled());
  EXPECT_EQ(top.GetComponent<CloneProbe>()->count, 5);
  // This reference points from a child up to the root, so redirecting has to cover the root of the
  // copied tree as well as its descendants.
  EXPECT_EQ(top.GetComponent<CloneProbe>()->target.Get(), &clone);

  // The original is untouched.
  EXPECT_EQ(tower.GetComponent<CloneProbe>()->target.Get(), &Child(tower, "Top"));
  EXPECT_EQ(tower.GetComponent<CloneProbe>()->secret, 42);

  // Creation at once, for what is active and enabled only; start before the first frame update.
  EXPECT_EQ(HooksOf(&root), std::vector<std::string>{"create"});
  // A disabled component on an active object is still created, but gets no start or frame. The
  // probe in Cellar gets nothing, because its object is inactive.
  EXPECT_EQ(HooksOf(probes[1]), std::vector<std::string>{"create"});
  EXPECT_EQ(HooksOf(top.GetComponent<CloneProbe>()), std::vector<std::string>{"create"});
  EXPECT_TRUE(HooksOf(cellar.GetComponent<CloneProbe>()).empty());
  Step();
  EXPECT_EQ(HooksOf(&root), (std::vector<std::string>{"create", "start", "frame"}));
  EXPECT_EQ(HooksOf(probes[1]), std::vector<std::string>{"create"});
  EXPECT_TRUE(HooksOf(cellar.GetComponent<CloneProbe>()).empty());
  EXPECT_EQ(world().FindAllWithTag("Towers").size(), 2u);
}

TEST_F(CloneTest, TemplateCloneLandsWherePlacedAndLeavesTheTemplateDormant) {
  GameObject& crate = engine().GetContent().Template("templates/crate.json");
  GameObject& parent = *world().Find("Outside");
  // Moved off the origin so that a clone placed under it can be told from one left at the
  // template's own position.
  parent.GetTransform().SetPosition({10, 0, 0});

  GameObject& placed = engine().Instantiate(crate, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(placed.GetTransform().Position(), (Vector3{1, 2, 3}));
  // A yaw of 90 degrees turns forward from +z to +x, so x comes out as 1 within rounding.
  EXPECT_NEAR(placed.GetTransform().Forward().x, 1, 1e-5);
  EXPECT_EQ(placed.Tag(), "Crates");
  GameObject& lid = Child(placed, "Lid");
  CloneProbe& probe = *placed.GetComponent<CloneProbe>();
  EXPECT_EQ(probe.count, 4);
  EXPECT_EQ(probe.target.Get(), &lid);
  EXPECT_EQ(probe.peer.Get(), lid.GetComponent<ClonePeer>());
  EXPECT_EQ(HooksOf(&probe), std::vector<std::string>{"create"});

  GameObject& child = engine().Instantiate(crate, &parent.GetTransform());
  EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
  // The crate gives no position, so its local pose is the origin and the world position is 10 + 0
  // along x.
  EXPECT_EQ(child.GetTransform().Position(), (Vector3{10, 0, 0})) << "the template's local pose, under its parent";
  // Each clone needs its own targets: pointing at the first clone's lid would mean that references
  // were redirected in the template itself.
  EXPECT_NE(child.GetComponent<CloneProbe>()->target.Get(), &lid);
  EXPECT_EQ(child.GetComponent<CloneProbe>()->target.Get(), &Child(child, "Lid"));

  // The template stays out of play and still points at its own parts.
  EXPECT_EQ(crate.GetWorld(), nullptr);
  EXPECT_EQ(crate.GetComponent<CloneProbe>()->target.Get(), &Child(crate, "Lid"));
  EXPECT_TRUE(HooksOf(crate.GetComponent<CloneProbe>()).empty());

  Step();
  EXPECT_EQ(HooksOf(&probe), (std::vector<std::string>{"create", "start", "frame"}));
  EXPECT_TRUE(HooksOf(crate.GetComponent<CloneProbe>()).empty());
}

TEST_F(CloneTest, CloneMadeInAFrameUpdateIsCreatedAtOnceAndStartedBeforeItsFirstUpdate) {
  GameObject& spawner = world().CreateObject("Spawner");
  Spawner& spawn = spawner.AddComponent<Spawner>();
  // The spawner's update makes the clone in the middle of this frame, so the clone gets its create
  // hook now, and start and frame only in the next step.
  Step();
  ASSERT_TRUE(spawn.made);
  CloneProbe* probe = spawn.made->GetComponent<CloneProbe>();
  EXPECT_EQ(HooksOf(probe), std::vector<std::string>{"create"}) << "no update in the frame that made it";
  Step();
  EXPECT_EQ(HooksOf(probe), (std::vector<std::string>{"create", "start", "frame"}));
}

}  // namespace
}  // namespace rubble
