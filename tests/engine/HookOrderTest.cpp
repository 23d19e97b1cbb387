// The order in which the engine runs component hooks across scene loads, activation, enabling,
// destruction and keep-alive.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

// One list for all probes, so the order between different objects can be compared as well as the
// order within one.
std::vector<std::string> trace;

/// Notes "<object>.<hook>" for every hook it gets.
class HookProbe : public Component {
 public:
  static constexpr std::string_view TypeName = "HookProbe";

  void OnCreate() { Note("create"); }
  void OnEnabled() { Note("enabled"); }
  void OnDisabled() { Note("disabled"); }
  void OnStart() { Note("start"); }
  void OnFrame() { Note("frame"); }
  void OnLateFrame() { Note("late"); }
  void OnDestroyed() { Note("destroyed"); }

 private:
  // Entries carry only the object's name, so the objects in a scene need different names to be
  // told apart.
  void Note(const char* hook) { trace.push_back(Owner().Name() + "." + hook); }
};

/// Asks for its own object's destruction during its frame update.
class SelfDestruct : public Component {
 public:
  static constexpr std::string_view TypeName = "SelfDestruct";

  // Asks in the middle of the update loop, which is the case where tearing the object down at once
  // would disturb the objects still to be updated.
  void OnFrame() { GetEngine().GetWorld().Destroy(Owner()); }
};

/// Keeps its object's tree alive across scene loads, the way game code asks for it.
class KeepSelf : public Component {
 public:
  static constexpr std::string_view TypeName = "KeepSelf";

  void OnCreate() { GetEngine().GetWorld().KeepAlive(Owner()); }
};

class HookOrderTest : public testing::SceneFixture {
 protected:
  HookOrderTest() {
    // The list outlives the fixture, so entries from an earlier test would otherwise show up in
    // this one.
    trace.clear();
    AddType<HookProbe>();
    AddType<SelfDestruct>();
    AddType<KeepSelf>();
  }

  // Hands over the entries and leaves the list empty, so each check sees only the hooks run since
  // the previous Take.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }

  /// A root object by name, active or not (World::Find sees active objects only).
  GameObject& Root(const std::string& name) {
    for (GameObject* o : world().Roots()) {
      if (o->Name() == name)
        return *o;
    }
    // Records the failure but still has to return a reference, so a fresh object is made and the
    // test can run on to its end.
    ADD_FAILURE() << "no root object " << name;
    return world().CreateObject("missing");
  }
};

using Trace = std::vector<std::string>;

size_t CountOf(const Trace& t, const std::string& entry) {
  return static_cast<size_t>(std::count(t.begin(), t.end(), entry));
}

// An absent entry gives -1, which is smaller than any real position. A check that one entry comes
// before another therefore needs a count as well, or an absent first entry would pass.
ptrdiff_t IndexOf(const Trace& t, const std::string& entry) {
  auto it = std::find(t.begin(), t.end(), entry);
  return it == t.end() ? -1 : it - t.begin();
}

constexpr const char* kProbe = R"({"type": "HookProbe"})";

// The extra text goes straight after the components array, so it must begin with a comma.
// Object("B") gives {"name": "B", "components": [{"type": "HookProbe"}]}.
std::string Object(const std::string& name, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "components": [)" + kProbe + "]" + extra + "}";
}

TEST_F(HookOrderTest, SceneLoadCreatesEverythingBeforeAnyStartAndStartsBeforeTheFirstFrame) {
  WriteScenes({R"({"objects": [)" + Object("A", R"(, "children": [)" + Object("B") + "]") + ", " + Object("C") + "]}"});
  Start();
  // A parent comes before its child, and the child before the next root. Each object is created
  // and enabled before the next one is created.
  EXPECT_EQ(Take(), (Trace{"A.create", "A.enabled", "B.create", "B.enabled", "C.create", "C.enabled"}));

  Step();
  // The phases run across all objects: nobody gets a late update until everyone has had a frame
  // update.
  EXPECT_EQ(Take(),
            (Trace{"A.start", "B.start", "C.start", "A.frame", "B.frame", "C.frame", "A.late", "B.late", "C.late"}));
  Step();
  EXPECT_EQ(Take(), (Trace{"A.frame", "B.frame", "C.frame", "A.late", "B.late", "C.late"}));
}

TEST_F(HookOrderTest, InactiveObjectRunsNoHookUntilActivatedAndDisabledComponentWaitsForItsStart) {
  WriteScenes({R"({"objects": [)" + Object("Sleeper", R"(, "active": false, "children": [)" + Object("Kid") + "]") +
               R"(, {"name": "Off", "components": [{"type": "HookProbe", "enabled": false}]}]})"});
  Start();
  // Off is active with a disabled component, so it is created but not enabled. Sleeper is
  // inactive, which holds back its child Kid too.
  EXPECT_EQ(Take(), Trace{"Off.create"});
  Step(3);
  EXPECT_EQ(Take(), Trace{});

  GameObject& sleeper = Root("Sleeper");
  sleeper.SetActive(true);
  // Read before any Step: activation runs these hooks inside the SetActive call, while start waits
  // for the next frame.
  EXPECT_EQ(Take(), (Trace{"Sleeper.create", "Sleeper.enabled", "Kid.create", "Kid.enabled"}));
  Step();
  EXPECT_EQ(Take(), (Trace{"Sleeper.start", "Kid.start", "Sleeper.frame", "Kid.frame", "Sleeper.late", "Kid.late"}));

  auto* off = Root("Off").GetComponent<HookProbe>();
  off->SetEnabled(true);
  EXPECT_EQ(Take(), Trace{"Off.enabled"});
  Step();
  Trace t = Take();
  // The count makes the position check below meaningful. Where Off falls among the other objects
  // is left open.
  EXPECT_EQ(CountOf(t, "Off.start"), 1u);
  EXPECT_LT(IndexOf(t, "Off.start"), IndexOf(t, "Off.frame"));

  // Going round again runs the enable hooks, never creation or start a second time.
  sleeper.SetActive(false);
  off->SetEnabled(false);
  EXPECT_EQ(Take(), (Trace{"Sleeper.disabled", "Kid.disabled", "Off.disabled"}));
  Step();
  EXPECT_EQ(Take(), Trace{});
  sleeper.SetActive(true);
  off->SetEnabled(true);
  EXPECT_EQ(Take(), (Trace{"Sleeper.enabled", "Kid.enabled", "Off.enabled"}));
  Step();
  t = Take();
  // Start belongs to the first enabling only, while the frame update resumes in the very next
  // step.
  EXPECT_EQ(CountOf(t, "Sleeper.start") + CountOf(t, "Kid.start") + CountOf(t, "Off.start"), 0u);
  EXPECT_EQ(CountOf(t, "Kid.frame"), 1u);
}

TEST_F(HookOrderTest, DestroyedHookRunsOnceAtTheEndOfTheFrame) {
  WriteScenes({R"({"objects": [)" + Object("Doomed", R"(, "children": [)" + Object("DoomedKid") + "]") + ", " +
               Object("Bomb") + ", " + Object("Other") + ", " + Object("Later") + "]}"});
  Start();
  Step();
  Take();

  GameObject& doomed = Root("Doomed");
  world().Destroy(doomed);
  // The second request is deliberate: the counts of one below show that it does not run the
  // destroyed hook again.
  world().Destroy(doomed);
  world().Destroy(Root("Later"), 0.5f);
  Root("Bomb").AddComponent<SelfDestruct>();
  EXPECT_EQ(Take(), Trace{}) << "nothing is torn down at the Destroy call";

  Step();
  Trace t = Take();
  // The bomb destroyed itself in its frame update: it misses its late update but its destroyed
  // hook waits for the end of the frame, after everyone's late update.
  EXPECT_EQ(CountOf(t, "Bomb.frame"), 1u);
  EXPECT_EQ(CountOf(t, "Bomb.late"), 0u);
  // Doomed was destroyed between frames, so it gets no further update, unlike Bomb, which was
  // already in its own.
  EXPECT_EQ(CountOf(t, "Doomed.frame"), 0u);
  for (const char* gone : {"Doomed.destroyed", "DoomedKid.destroyed", "Bomb.destroyed"}) {
    EXPECT_EQ(CountOf(t, gone), 1u) << gone;
    EXPECT_GT(IndexOf(t, gone), IndexOf(t, "Other.late")) << gone;
  }
  EXPECT_EQ(CountOf(t, "Later.destroyed"), 0u);

  Step(20);  // a third of a second: the delayed destroy is not due yet
  t = Take();
  EXPECT_EQ(CountOf(t, "Later.destroyed"), 0u);
  EXPECT_EQ(CountOf(t, "Doomed.destroyed") + CountOf(t, "Bomb.destroyed"), 0u) << "destroyed hooks run once";
  // At 60 steps a second, 21 steps have passed so far, or 0.35 s; these 20 bring it to 41, about
  // 0.68 s, past the 0.5 s delay.
  Step(20);
  t = Take();
  EXPECT_EQ(CountOf(t, "Later.destroyed"), 1u);
  EXPECT_EQ(world().Find("Later"), nullptr);
}

TEST_F(HookOrderTest, SceneLoadTearsDownTheOldSceneThenCreatesTheNewOneAndStartsItNextFrame) {
  WriteScenes({R"({"objects": [)" + Object("Old") + "]}", R"({"objects": [)" + Object("New") + "]}"});
  Start();
  Step();
  Take();

  engine().LoadScene(1);
  EXPECT_EQ(engine().ActiveSceneIndex(), 0) << "the load waits for the end of the frame";
  Step();
  // The old scene finishes its whole frame, including the late update, before it is disabled and
  // destroyed, and only then is the new scene created.
  EXPECT_EQ(Take(), (Trace{"Old.frame", "Old.late", "Old.disabled", "Old.destroyed", "New.create", "New.enabled"}));
  EXPECT_EQ(engine().ActiveSceneIndex(), 1);
  Step();
  EXPECT_EQ(Take(), (Trace{"New.start", "New.frame", "New.late"}));
}

TEST_F(HookOrderTest, KeptObjectsSurviveASceneLoadWithoutBeingCreatedAgain) {
  WriteScenes({std::string(R"({"objects": [)") +
                   R"({"name": "Music", "components": [{"type": "HookProbe"}, {"type": "DontDestroy"}]},)"
                   R"({"name": "Services", "children": [)" +
                   R"({"name": "Analytics", "components": [{"type": "HookProbe"}, {"type": "KeepSelf"}]}]}, )" +
                   Object("Ball") + "]}",
               R"({"objects": [)" + Object("Fresh") + "]}"});
  Start();
  Step();
  // These are Refs rather than plain pointers because they are tested after the load, when a
  // destroyed object must read as false.
  Ref<GameObject> music = world().Find("Music");
  Ref<GameObject> services = world().Find("Services");
  Ref<GameObject> analytics = world().Find("Services/Analytics");
  Ref<GameObject> ball = world().Find("Ball");
  ASSERT_TRUE(music && services && analytics && ball);
  // Drops the create and start entries of the first load, so that the zero counts below speak of
  // the scene change alone.
  Take();

  engine().LoadScene(1);
  Step();
  EXPECT_TRUE(music) << "DontDestroy keeps its object";
  EXPECT_TRUE(services) << "keeping a child keeps the root of its tree";
  EXPECT_TRUE(analytics);
  EXPECT_FALSE(ball);
  EXPECT_NE(world().Find("Fresh"), nullptr);

  Step();
  Trace t = Take();
  for (const char* kept : {"Music", "Analytics"}) {
    std::string name = kept;
    EXPECT_EQ(CountOf(t, name + ".create") + CountOf(t, name + ".start"), 0u) << name;
    EXPECT_EQ(CountOf(t, name + ".destroyed"), 0u) << name;
    // Two steps lie between the Takes: one frame before the load at its end, and one in the new
    // scene. Services has no probe, so only its child can be counted.
    EXPECT_EQ(CountOf(t, name + ".frame"), 2u) << name << " keeps running";
  }
  EXPECT_EQ(CountOf(t, "Ball.destroyed"), 1u);
}

}  // namespace
}  // namespace rubble
