/*
 * Feeds hand-made SDL mouse and finger events to a PointerInput for a 540 by 960 window and checks
 * the touch reports each frame gets. Events go in through Handle and wait there; a call to
 * TakeFrameReports stands for one game frame, so where these calls fall between the events decides
 * what is merged and what is held back. Window pixels count y downward and reports count it
 * upward, so the expected positions are flipped by hand.
 */
#include "app/desktop/PointerInput.h"

#include <gtest/gtest.h>

namespace rubble::desktop {
namespace {

constexpr int kWidth = 540, kHeight = 960;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y downward, not as pixels.
// The default touch device only has to differ from SDL_MOUSE_TOUCHID, which marks echoes of the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct Expected {
  int fingerId;
  TouchPhase phase;
  Vector2 position;
};

// The size check must be an ASSERT: it leaves this helper before the loop could index past the
// shorter list. It ends only the helper, so the calling test goes on to its next frame.
void ExpectReports(const std::vector<TouchReport>& reports, const std::vector<Expected>& expected) {
  ASSERT_EQ(reports.size(), expected.size());
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].fingerId, expected[i].fingerId) << i;
    EXPECT_EQ(reports[i].phase, expected[i].phase) << i;
    EXPECT_NEAR(reports[i].position.x, expected[i].position.x, 1e-3f) << i;
    EXPECT_NEAR(reports[i].position.y, expected[i].position.y, 1e-3f) << i;
  }
}

// A mouse pixel is reported at its centre: x 100 gives 100.5, and y 920 gives 960 - 920 - 0.5 =
// 39.5. The move to 920 comes before the first frame is taken, so it shifts the Began report
// instead of adding a Moved one.
TEST(PointerInputTest, MouseDragIsTouchZeroWithYUpward) {
  PointerInput input(kWidth, kHeight);
  input.Handle(MouseMotion(10, 10));  // hovering is not a touch
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 900));
  input.Handle(MouseMotion(100, 920));
  ExpectReports(input.TakeFrameReports(), {{0, TouchPhase::Began, {100.5f, 39.5f}}});
  // Two moves within one frame leave one report, at the later place.
  input.Handle(MouseMotion(110, 940));
  input.Handle(MouseMotion(120, 950));
  ExpectReports(input.TakeFrameReports(), {{0, TouchPhase::Moved, {120.5f, 9.5f}}});
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 121, 951));
  // The button is up by now, so this motion must neither shift the Ended report nor start another.
  input.Handle(MouseMotion(300, 300));
  ExpectReports(input.TakeFrameReports(), {{0, TouchPhase::Ended, {121.5f, 8.5f}}});
  EXPECT_TRUE(input.TakeFrameReports().empty());
}

// A finger gets at most one phase per frame here, so four events take four calls to drain, in the
// order they came.
TEST(PointerInputTest, QuickClicksBetweenTwoFramesKeepTheirPressAndRelease) {
  PointerInput input(kWidth, kHeight);
  // Two whole clicks arrive before the game's next frame: each press and release gets a frame.
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 40));
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 30, 40));
  ExpectReports(input.TakeFrameReports(), {{0, TouchPhase::Began, {10.5f, 939.5f}}});
  ExpectReports(input.TakeFrameReports(), {{0, TouchPhase::Ended, {10.5f, 939.5f}}});
  ExpectReports(input.TakeFrameReports(), {{0, TouchPhase::Began, {30.5f, 919.5f}}});
  ExpectReports(input.TakeFrameReports(), {{0, TouchPhase::Ended, {30.5f, 919.5f}}});
  EXPECT_TRUE(input.TakeFrameReports().empty());
}

TEST(PointerInputTest, EchoesOfTheOtherDeviceAreDropped) {
  PointerInput input(kWidth, kHeight);
  // SDL echoes the mouse as fingers of SDL_MOUSE_TOUCHID, and fingers as mice of SDL_TOUCH_MOUSEID.
  input.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  input.Handle(Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f, SDL_MOUSE_TOUCHID));
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
  input.Handle(MouseMotion(6, 6, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input.TakeFrameReports().empty());
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_TOUCH_MOUSEID));
  input.Handle(Finger(SDL_FINGERUP, 1, 0.6f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(input.TakeFrameReports().empty());
}

// Id 0 belongs to the mouse. Fractions scale without the half pixel: (0.25, 0.75) becomes 0.25 *
// 540 = 135 and (1 - 0.75) * 960 = 240.
TEST(PointerInputTest, FingersTakeTheLowestFreeIdFromOne) {
  PointerInput input(kWidth, kHeight);
  input.Handle(Finger(SDL_FINGERDOWN, 101, 0.25f, 0.75f));
  input.Handle(Finger(SDL_FINGERDOWN, 202, 0.5f, 0.5f));
  ExpectReports(input.TakeFrameReports(), {{1, TouchPhase::Began, {135, 240}}, {2, TouchPhase::Began, {270, 480}}});
  input.Handle(Finger(SDL_FINGERUP, 101, 0.25f, 0.7f));
  input.Handle(Finger(SDL_FINGERMOTION, 202, 0.5f, 0.25f));
  input.Handle(Finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f));  // never went down
  ExpectReports(input.TakeFrameReports(), {{1, TouchPhase::Ended, {135, 288}}, {2, TouchPhase::Moved, {270, 720}}});
  // Finger 101 has lifted and its Ended report has been taken, so id 1 is free again, while finger
  // 202 still holds 2.
  input.Handle(Finger(SDL_FINGERDOWN, 303, 0, 1));
  ExpectReports(input.TakeFrameReports(), {{1, TouchPhase::Began, {0, 0}}});
}

}  // namespace
}  // namespace rubble::desktop
