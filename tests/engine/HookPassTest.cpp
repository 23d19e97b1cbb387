// Per-frame hook passes over a scene whose components come and go: who runs, in which order, and
// what a pass sees of changes made by the hooks before it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

std::vector<std::string> ticks;

/// Notes its object's name at every frame and physics step.
class Ticker : public Component {
 public:
  static constexpr std::string_view TypeName = "Ticker";

  void OnFrame() { ticks.push_back(Owner().Name()); }
  void OnPhysicsStep() { ticks.push_back(Owner().Name() + ".step"); }
};

/// Runs the test's action in its frame update, once.
class Meddler : public Component {
 public:
  static constexpr std::string_view TypeName = "Meddler";
  static inline std::function<void()> action;

  void OnFrame() {
    if (action) std::exchange(action, nullptr)();
  }
};

class HookPassTest : public testing::SceneFixture {
 protected:
  HookPassTest() {
    ticks.clear();
    Meddler::action = nullptr;
    AddType<Ticker>();
    AddType<Meddler>();
  }

  /// Roots named by `names`, each with a Ticker; the first also carries a Meddler before it.
  void StartWith(const std::vector<std::string>& names) {
    std::string objects;
    for (size_t i = 0; i < names.size(); ++i) {
      std::string meddler = i == 0 ? R"({"type": "Meddler"}, )" : "";
      objects += (i ? ", " : "") + std::string(R"({"name": ")") + names[i] + R"(", "components": [)" + meddler +
                 R"({"type": "Ticker"}]})";
    }
    WriteScenes({R"({"objects": [)" + objects + "]}"});
    Start();
    Step();
    ticks.clear();
  }

  /// The frame updates of one frame (physics steps left out).
  std::vector<std::string> FrameTicks() {
    Step();
    std::vector<std::string> frame;
    for (std::string& t : std::exchange(ticks, {})) {
      if (t.find('.') == std::string::npos) frame.push_back(t);
    }
    return frame;
  }

  Ticker& TickerOf(const std::string& name) { return *world().Find(name)->GetComponent<Ticker>(); }
};

using Names = std::vector<std::string>;

TEST_F(HookPassTest, ComponentsThatStopAndRunAgainKeepTheirPlaceInThePass) {
  StartWith({"A", "B", "C", "D"});
  TickerOf("B").SetEnabled(false);
  world().Find("C")->SetActive(false);
  EXPECT_EQ(FrameTicks(), (Names{"A", "D"}));

  TickerOf("B").SetEnabled(true);
  for (GameObject* root : world().Roots()) {
    if (root->Name() == "C") root->SetActive(true);
  }
  EXPECT_EQ(FrameTicks(), (Names{"A", "B", "C", "D"}));
}

TEST_F(HookPassTest, AHookSeesWhatEarlierHooksOfTheSamePassSwitchedOnOrOff) {
  StartWith({"A", "B", "C", "D"});
  TickerOf("B").SetEnabled(false);
  EXPECT_EQ(FrameTicks(), (Names{"A", "C", "D"}));

  // B comes after the meddler, so switched on it runs in this very pass; C is switched off before
  // its turn, and D's object is doomed at the end of the frame but runs until then.
  Meddler::action = [&] {
    TickerOf("B").SetEnabled(true);
    TickerOf("C").SetEnabled(false);
    world().Destroy(*world().Find("D"));
  };
  EXPECT_EQ(FrameTicks(), (Names{"A", "B"}));
  EXPECT_EQ(FrameTicks(), (Names{"A", "B"}));
}

TEST_F(HookPassTest, ObjectsMadeDuringAPassRunFromTheirFirstFullFrame) {
  StartWith({"A", "B"});
  Meddler::action = [&] { world().CreateObject("New").AddComponent<Ticker>(); };
  EXPECT_EQ(FrameTicks(), (Names{"A", "B"}));
  EXPECT_EQ(FrameTicks(), (Names{"A", "B", "New"}));
}

/// The round in which object i of the large scene is destroyed, or -1 when it survives: the first
/// round takes two thirds, enough for the world to tidy its lists, the later ones a few each.
int RoundOfDestruction(int i) {
  if (i % 3 != 0) return 0;
  if (i % 30 == 0) return i == 0 ? -1 : 1;
  return i % 30 == 15 ? 2 : -1;
}

TEST_F(HookPassTest, DestroyingMostOfALargeSceneLeavesTheRestWhole) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i)
    names.push_back("N" + std::to_string(i));
  StartWith(names);
  size_t before = world().ObjectCount();
  std::vector<Ref<GameObject>> doomed;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 300; ++i) {
      if (RoundOfDestruction(i) != round) continue;
      GameObject* o = world().Find(names[static_cast<size_t>(i)]);
      ASSERT_NE(o, nullptr) << names[static_cast<size_t>(i)];
      doomed.emplace_back(*o);
      world().Destroy(*o);
    }
    Step();
    ticks.clear();
  }
  for (const Ref<GameObject>& ref : doomed)
    EXPECT_FALSE(ref);
  std::vector<std::string> survivors;
  for (int i = 0; i < 300; ++i) {
    if (RoundOfDestruction(i) < 0) survivors.push_back(names[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(world().ObjectCount(), before - doomed.size());
  EXPECT_EQ(FrameTicks(), survivors);
  for (const std::string& name : survivors)
    EXPECT_NE(world().Find(name), nullptr) << name;
}

TEST_F(HookPassTest, PhysicsStepsRunOnlyTheRunningComponents) {
  StartWith({"A", "B", "C"});
  TickerOf("B").SetEnabled(false);
  Step(6);
  std::vector<std::string> steps;
  for (const std::string& t : ticks) {
    if (t.ends_with(".step")) steps.push_back(t);
  }
  ASSERT_FALSE(steps.empty());
  for (size_t i = 0; i < steps.size(); i += 2) {
    EXPECT_EQ(steps[i], "A.step");
    EXPECT_EQ(steps[i + 1], "C.step");
  }
}

}  // namespace
}  // namespace rubble
