/*
 * Feeds Input scripted frames of touch reports and compares the primary pointer it derives with
 * the state written down for each frame. Every sequence gets a fresh Input and its frames go
 * through BeginFrame in order, so what a frame expects depends on the touches reported before it.
 * The pointer belongs to one finger from press to release, and other fingers come and go without
 * moving it.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rubble {
namespace {

// The points differ in both coordinates, so a pointer taken from the wrong finger fails on x and
// on y.
constexpr Vector2 kA{100, 200}, kB{400, 700}, kC{420, 650};

/// One frame of a touch sequence: what the backend reports, and the primary pointer after it.
struct Frame {
  // Holds changes only: with an empty list a finger that is down stays down.
  std::vector<TouchReport> reports;
  // On the press frame held is already true, and on the release frame it is already false.
  bool pressed, held, released;
  // Stays at the last position after a release, so finger 2 moving to kC leaves it at kA.
  Vector2 pointer;
};

struct Sequence {
  std::string name;
  std::vector<Frame> frames;
};

TEST(InputTest, ThePrimaryPointerStaysWithTheFingerThatPressedIt) {
  using enum TouchPhase;
  // Phones give no finger the id 0, so ids from 1 are what a touch screen sends.
  const Sequence sequences[] = {
      {"one finger taps",
       {{{{1, Began, kA}}, true, true, false, kA},
        {{}, false, true, false, kA},
        {{{1, Ended, kA}}, false, false, true, kA}}},
      {"a second finger comes and goes while the first stays",
       {{{{1, Began, kA}}, true, true, false, kA},
        {{{2, Began, kB}}, false, true, false, kA},
        {{{2, Ended, kB}}, false, true, false, kA},
        {{{1, Ended, kA}}, false, false, true, kA}}},
      {"the first finger lifts while the second stays: no press where the second rests",
       {{{{1, Began, kA}}, true, true, false, kA},
        {{{2, Began, kB}}, false, true, false, kA},
        {{{1, Ended, kA}}, false, false, true, kA},
        {{{2, Moved, kC}}, false, false, false, kA},
        {{}, false, false, false, kA},
        {{{2, Ended, kC}}, false, false, false, kA}}},
      {"a finger that goes down after the owner lifted presses",
       {{{{1, Began, kA}}, true, true, false, kA},
        {{{2, Began, kB}, {1, Ended, kA}}, false, false, true, kA},
        {{{3, Began, kC}}, true, true, false, kC}}},
      {"touch 0 owns the pointer when several fingers go down at once",
       {{{{3, Began, kA}, {0, Began, kB}}, true, true, false, kB}, {{{0, Moved, kC}}, false, true, false, kC}}},
      {"a cancelled finger releases the pointer",
       {{{{1, Began, kA}}, true, true, false, kA}, {{{1, Cancelled, kB}}, false, false, true, kB}}},
      {"a finger never seen going down is ignored",
       {{{{5, Moved, kA}}, false, false, false, {}}, {{{5, Ended, kA}}, false, false, false, {}}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    Input input;
    for (size_t i = 0; i < sequence.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      const Frame& frame = sequence.frames[i];
      input.BeginFrame(frame.reports);
      EXPECT_EQ(input.PointerPressedThisFrame(), frame.pressed);
      EXPECT_EQ(input.PointerHeld(), frame.held);
      EXPECT_EQ(input.PointerReleasedThisFrame(), frame.released);
      EXPECT_EQ(input.PointerPosition().x, frame.pointer.x);
      EXPECT_EQ(input.PointerPosition().y, frame.pointer.y);
    }
  }
}

}  // namespace
}  // namespace rubble
