// A window of any shape shows the portrait game whole: as wide as the window where the window is
// no wider than a phone, else a 9:16 column in its middle; touches land where they show.

#include <gtest/gtest.h>

#include "app/desktop/PlayArea.h"

namespace rubble::testing {
namespace {

using desktop::PlayArea;

TEST(PlayAreaTest, TheGameFillsPortraitWindowsAndStandsInTheMiddleOfWiderOnes) {
  struct Case {
    int windowWidth, windowHeight;
    PlayArea area;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},  // the phones' own shape
      {540, 960, {0, 0, 540, 960}},
      {405, 960, {0, 0, 405, 960}},       // narrower than a phone: all game, as on tall phones
      {600, 960, {30, 0, 540, 960}},      // a little wider already keeps the shape
      {1280, 720, {437, 0, 405, 720}},    // landscape
      {1920, 1080, {656, 0, 608, 1080}},  // a fullscreen monitor: 1080 * 9 / 16 = 607.5, rounded up
      {721, 1281, {0, 0, 721, 1281}},     // rounding up never trims a phone-shaped window
      {0, 0, {0, 0, 1, 1}},               // a minimised window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
    PlayArea area = PlayArea::In(c.windowWidth, c.windowHeight);
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.width, c.area.width);
    EXPECT_EQ(area.height, c.area.height);
    EXPECT_EQ(area.Placement(c.windowWidth, c.windowHeight).empty(), area.Fills(c.windowWidth, c.windowHeight));
  }
}

TEST(PlayAreaTest, TouchesMoveIntoTheGamesPixels) {
  PlayArea area = PlayArea::In(1280, 720);
  std::vector<TouchReport> touches = area.ToGame({{0, TouchPhase::Began, {437.5f, 10}},
                                                  {1, TouchPhase::Moved, {1279.5f, 719.5f}},
                                                  {2, TouchPhase::Ended, {100, 300}}});
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_FLOAT_EQ(touches[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(touches[0].position.y, 10);
  // Beyond the column's right edge: past the game's width, so no button of the game is under it.
  EXPECT_GT(touches[1].position.x, 405);
  EXPECT_FLOAT_EQ(touches[1].position.y, 719.5f);
  EXPECT_LT(touches[2].position.x, 0);
  EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
  EXPECT_EQ(touches[2].fingerId, 2);
}

}  // namespace
}  // namespace rubble::testing
