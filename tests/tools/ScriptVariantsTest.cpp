/*
 * Checks `ShiftPulls` and `LastTouchFrame` on touch scripts made of one JSON object per line.
 * `Touch` writes each line in a fixed layout, and the tests build both the input and the expected
 * script with it, so results are compared as whole strings. A script alternates picks, which end
 * where they began, with the pulls that follow them, and the shift must reach the pulls alone.
 */
#include "app/tools/lab/ScriptVariants.h"

#include <gtest/gtest.h>

#include <string>

namespace rubble::testing {
namespace {

// Coordinates are written with one decimal and each line ends in a newline. Since the results are
// compared as text, key order, spacing and number format count as much as the values.
std::string Touch(long frame, const char* phase, float x, float y) {
  char line[160];
  std::snprintf(line, sizeof line, "{\"frame\": %ld, \"touch\": 0, \"phase\": \"%s\", \"x\": %.1f, \"y\": %.1f}\n",
                frame, phase, x, y);
  return line;
}

// A view turn, a pick, a pull, and a flyer's hold after the launch: only the pull's moves may shift.
const std::string kScript = Touch(10, "began", 300, 1400) + Touch(11, "moved", 400, 1400) +
                            Touch(12, "ended", 400, 1400) + Touch(20, "began", 236, 756) +
                            Touch(21, "ended", 236, 756) + Touch(30, "began", 540, 900) + Touch(31, "moved", 540, 850) +
                            Touch(32, "ended", 540, 800) + Touch(40, "began", 540, 1400) +
                            Touch(41, "moved", 552, 1400) + Touch(42, "ended", 564, 1400);

// The pull starts at frame 30, and its "began" stays put while the later touches shift by (6, -6):
// (540, 850) becomes (546, 844) and (540, 800) becomes (546, 794). The drag at frame 40 has no
// pick of its own before it, so it stays as it was.
TEST(ShiftPullsTest, MovesOnlyTheDragOfEachPullAfterItsPick) {
  std::optional<std::string> shifted = lab::ShiftPulls(kScript, 6, -6);
  ASSERT_TRUE(shifted);
  const std::string expected =
      Touch(10, "began", 300, 1400) + Touch(11, "moved", 400, 1400) + Touch(12, "ended", 400, 1400) +
      Touch(20, "began", 236, 756) + Touch(21, "ended", 236, 756) + Touch(30, "began", 540, 900) +
      Touch(31, "moved", 546, 844) + Touch(32, "ended", 546, 794) + Touch(40, "began", 540, 1400) +
      Touch(41, "moved", 552, 1400) + Touch(42, "ended", 564, 1400);
  EXPECT_EQ(*shifted, expected);
}

// The first pull has no "moved" line, so its "ended" alone carries the shift, from 500 to 494. The
// second pick at frame 50 makes the drag after it a pull again.
TEST(ShiftPullsTest, EveryShotOfAPlanIsShifted) {
  const std::string twoShots = Touch(5, "began", 100, 700) + Touch(6, "ended", 100, 700) + Touch(7, "began", 540, 900) +
                               Touch(8, "ended", 500, 700) + Touch(50, "began", 200, 700) +
                               Touch(51, "ended", 200, 700) + Touch(52, "began", 540, 900) +
                               Touch(53, "moved", 540, 800) + Touch(54, "ended", 540, 700);
  const std::string expected = Touch(5, "began", 100, 700) + Touch(6, "ended", 100, 700) + Touch(7, "began", 540, 900) +
                               Touch(8, "ended", 494, 700) + Touch(50, "began", 200, 700) +
                               Touch(51, "ended", 200, 700) + Touch(52, "began", 540, 900) +
                               Touch(53, "moved", 534, 800) + Touch(54, "ended", 534, 700);
  EXPECT_EQ(lab::ShiftPulls(twoShots, -6, 0), expected);
}

// Valid JSON without a phase or a position is refused just like text that is not JSON. An empty
// script is no error: it has nothing to shift and comes back empty.
TEST(ShiftPullsTest, RefusesWhatIsNotAScript) {
  EXPECT_FALSE(lab::ShiftPulls("{\"frame\": 1, \"touch\": 0}\n", 6, 0));
  EXPECT_FALSE(lab::ShiftPulls("not json\n", 6, 0));
  EXPECT_EQ(lab::ShiftPulls("", 6, 0), "");
}

TEST(ShiftPullsTest, LastTouchFrameIsTheLatestFrameNamed) {
  EXPECT_EQ(lab::LastTouchFrame(kScript), 42);
  EXPECT_EQ(lab::LastTouchFrame(""), 0);
  EXPECT_EQ(lab::LastTouchFrame("garbage"), 0);
}

}  // namespace
}  // namespace rubble::testing
