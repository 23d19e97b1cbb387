// Timed sequences: their clocks, where in the frame they resume, and how they end with their object.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

// Shared by the component and the tests, so what matters is the order of entries as much as their
// presence. It outlives each test, which is why the fixture constructor empties it.
std::vector<std::string> trace;

class Sequencer : public Component {
 public:
  static constexpr std::string_view TypeName = "Sequencer";

  void OnFrame() { trace.push_back("frame"); }
  void OnLateFrame() { trace.push_back("late"); }

  // The two entries bracket the wait: "before" shows the body was entered, "after" shows the clock
  // ran out. Seconds are counted on the real or the game clock according to realTime.
  Sequence Wait(double seconds, bool realTime) {
    trace.push_back("before");
    // One suspension point whose clock is chosen: clang 14 crashes at -O3 splitting this coroutine
    // with a co_await in each branch.
    co_await (realTime ? WaitRealSeconds(seconds) : WaitSeconds(seconds));
    trace.push_back("after");
  }

  // Each entry marks one resumption, so the position of s1 and s2 among the "frame" and "late"
  // entries shows where in the frame a sequence resumes.
  Sequence Frames() {
    trace.push_back("s0");
    co_await NextFrame();
    trace.push_back("s1");
    co_await NextFrame();
    trace.push_back("s2");
  }

  // Without waitFirst the body runs inside the StartSequence call, so the object ends before that
  // call returns. With it, the end comes while the engine is resuming the sequence in a later
  // frame. Both paths must leave "ran on" unreached.
  Sequence Deactivate(bool waitFirst, bool destroy) {
    if (waitFirst) co_await NextFrame();
    if (destroy) {
      GetEngine().GetWorld().Destroy(Owner());
    } else {
      Owner().SetActive(false);
    }
    // Ending the object does not interrupt the running body; it goes on to its next suspension
    // point, so this entry is still expected. It touches only the global trace, not the component
    // that may just have been destroyed.
    trace.push_back("ended its object");
    co_await NextFrame();
    trace.push_back("ran on");
  }
};

class SequenceTest : public testing::SceneFixture {
 protected:
  // The type has to be registered under the name the scene uses, and the scene written, before
  // Runner() calls Start().
  SequenceTest() {
    trace.clear();
    AddType<Sequencer>();
    WriteScenes({R"({"objects": [{"name": "Runner", "components": [{"type": "Sequencer"}]}]})"});
  }

  // Call this once at the top of a test: it starts the engine and runs one frame, then drops the
  // entries of that frame so the trace holds only what follows. The returned reference is good
  // only while the component exists.
  Sequencer& Runner() {
    Start();
    Step();
    trace.clear();
    Ref<GameObject> runner = world().Find("Runner");
    return *runner->GetComponent<Sequencer>();
  }

  static bool Has(const std::string& entry) { return std::find(trace.begin(), trace.end(), entry) != trace.end(); }
};

struct ClockCase {
  const char* name;
  float timeScale;
  bool realTime;
  int framesBefore;  // tenth-of-a-second frames after which the wait must still hold
  int framesAfter;   // ... and after which it must be over
};

class SequenceClockTest : public SequenceTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SequenceClockTest, OneSecondWaitEndsOnItsOwnClock) {
  const ClockCase& c = GetParam();
  Sequencer& runner = Runner();
  engine().GetTime().SetTimeScale(c.timeScale);
  runner.StartSequence(runner.Wait(1.0, c.realTime));
  EXPECT_TRUE(Has("before")) << "a sequence runs at once up to its first wait";

  Step(c.framesBefore, 0.1);
  EXPECT_FALSE(Has("after")) << "over too soon";
  // Only the difference is stepped, because the first framesBefore frames have already run; the
  // total since the start is framesAfter.
  Step(c.framesAfter - c.framesBefore, 0.1);
  EXPECT_TRUE(Has("after")) << "not over in time";
}

// At half speed a 0.1 s frame adds 0.05 s of game time, so one second takes 20 frames and the
// bounds are 19 and 21; at double speed it takes 5, hence 4 and 6. The spare frame on each side
// keeps rounding of 0.1 from deciding the result.
INSTANTIATE_TEST_SUITE_P(Clocks, SequenceClockTest,
                         ::testing::Values(ClockCase{"GameTime", 1.0f, false, 9, 11},
                                           ClockCase{"GameTimeAtHalfSpeed", 0.5f, false, 19, 21},
                                           ClockCase{"GameTimeAtDoubleSpeed", 2.0f, false, 4, 6},
                                           ClockCase{"RealTimeAtHalfSpeed", 0.5f, true, 9, 11},
                                           ClockCase{"RealTimePaused", 0.0f, true, 9, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, GameTimeWaitResumesWhenThePauseEnds) {
  Sequencer& runner = Runner();
  engine().GetTime().SetTimeScale(0);
  runner.StartSequence(runner.Wait(1.0, false));
  // Five real seconds pass here, far more than the wait asks for, yet at scale zero none of them
  // count as game time.
  Step(50, 0.1);
  EXPECT_FALSE(Has("after"));
  engine().GetTime().SetTimeScale(1);
  Step(11, 0.1);
  EXPECT_TRUE(Has("after"));
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrameBetweenFrameAndLateUpdates) {
  Sequencer& runner = Runner();
  runner.StartSequence(runner.Frames());
  EXPECT_EQ(trace, std::vector<std::string>{"s0"});
  Step();
  // Comparing the whole trace, not single entries, also catches a second resumption within the
  // same frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"s0", "frame", "s1", "late"}));
  Step(2);
  // The sequence finishes with s2 in the second frame, so the third frame holds only the
  // component's own two updates.
  EXPECT_EQ(trace, (std::vector<std::string>{"s0", "frame", "s1", "late", "frame", "s2", "late", "frame", "late"}));
}

enum class Ending { Deactivate, DestroyObject, DestroyComponent };

class SequenceEndingTest : public SequenceTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(SequenceEndingTest, WaitingSequenceEndsWithItsObject) {
  Sequencer& runner = Runner();
  // Taken before anything is destroyed, since runner may not be used afterwards; the Ref tests
  // false once its object is gone.
  Ref<GameObject> object = &runner.Owner();
  runner.StartSequence(runner.Wait(0.5, false));
  // These frames must add up to less than the 0.5 s wait, or the sequence would be over before its
  // object ends.
  Step(2);
  switch (GetParam()) {
    case Ending::Deactivate:
      object->SetActive(false);
      break;
    case Ending::DestroyObject:
      world().Destroy(*object);
      break;
    case Ending::DestroyComponent:
      world().Destroy(runner);
      break;
  }
  Step(60);
  if (object) {
    // Coming back does not pick the ended sequence up again.
    object->SetActive(true);
    Step(60);
  }
  EXPECT_TRUE(Has("before"));
  EXPECT_FALSE(Has("after"));
}

INSTANTIATE_TEST_SUITE_P(Endings, SequenceEndingTest,
                         ::testing::Values(Ending::Deactivate, Ending::DestroyObject, Ending::DestroyComponent),
                         [](const auto& info) {
                           switch (info.param) {
                             case Ending::Deactivate:
                               return std::string("Deactivate");
                             case Ending::DestroyObject:
                               return std::string("DestroyObject");
                             case Ending::DestroyComponent:
                               return std::string("DestroyComponent");
                           }
                           // Reached only for a value outside the enumeration; without it such a
                           // value would run off the end of a function that returns a string.
                           return std::string("Unknown");
                         });

struct SelfEndCase {
  const char* name;
  bool waitFirst;
  bool destroy;
};

class SequenceSelfEndTest : public SequenceTest, public ::testing::WithParamInterface<SelfEndCase> {};

TEST_P(SequenceSelfEndTest, SequenceThatEndsItsOwnObjectStopsCleanly) {
  const SelfEndCase& c = GetParam();
  Sequencer& runner = Runner();
  Ref<GameObject> object = &runner.Owner();
  runner.StartSequence(runner.Deactivate(c.waitFirst, c.destroy));
  Step(5);
  EXPECT_TRUE(Has("ended its object"));
  EXPECT_FALSE(Has("ran on"));
  // The object must be gone in the destroy cases and still there in the deactivate cases, where
  // reactivating it below must not revive the sequence.
  EXPECT_EQ(static_cast<bool>(object), !c.destroy);
  if (object) {
    object->SetActive(true);
    Step(5);
    EXPECT_FALSE(Has("ran on"));
  }
}

// The four cases cross both flags: ending during the StartSequence call or during a later
// resumption, by deactivation or by destruction.
INSTANTIATE_TEST_SUITE_P(SelfEnds, SequenceSelfEndTest,
                         ::testing::Values(SelfEndCase{"DeactivateAtOnce", false, false},
                                           SelfEndCase{"DeactivateAfterAWait", true, false},
                                           SelfEndCase{"DestroyAtOnce", false, true},
                                           SelfEndCase{"DestroyAfterAWait", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rubble
