#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "platform/runtime/Random.h"

namespace rubble {
namespace {

struct RangeCase {
  int min, max;
};

// Spans that take the quick path, spans whose rejection threshold is large, negative ends, and
// the whole of int.
constexpr RangeCase kRanges[] = {{0, 2},
                                 {0, 3},
                                 {-5, 5},
                                 {0, 7},
                                 {1, 1000},
                                 {-1000000, 1000},
                                 {0, INT_MAX},
                                 {-1, INT_MAX},
                                 {INT_MIN, 0},
                                 {INT_MIN, INT_MAX},
                                 {0, (1 << 30) + 1}};

// The kept level scripts were found with the desktop's standard library drawing the ranges, so
// the game's own ranges must give the very same numbers, taking the same number of draws.
TEST(RandomRangeTest, DrawsWhatTheDesktopLibraryDrewFromTheSameEngine) {
  for (uint64_t seed : {1ull, 7ull, 42ull, 0xdeadbeefull}) {
    for (const RangeCase& range : kRanges) {
      Random ours(seed);
      std::mt19937_64 engine(seed);
      std::uniform_int_distribution<int> library(range.min, range.max - 1);
      for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(ours.Range(range.min, range.max), library(engine))
            << "seed " << seed << ", range [" << range.min << ", " << range.max << "), draw " << i;
      }
      // The next raw draw shows both used the engine as often.
      EXPECT_EQ(ours.Value(), static_cast<float>(engine() >> 40) / static_cast<float>((1u << 24) - 1));
    }
  }
}

// Numbers written down once, so that a build with another standard library (the browser's)
// shows at once whether its game draws what the desktop's does.
TEST(RandomRangeTest, SeedSevenDrawsTheNumbersEveryBuildDraws) {
  Random random(7);
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i)
    drawn.push_back(random.Range(0, 100));
  for (int i = 0; i < 4; ++i)
    drawn.push_back(random.Range(-3, 3));
  EXPECT_EQ(drawn, (std::vector<int>{75, 94, 11, 89, 14, 5, 83, 90, -2, 1, 1, 0}));
}

TEST(RandomRangeTest, AnEmptyRangeGivesItsLowEndWithoutADraw) {
  Random random(7), untouched(7);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Value(), untouched.Value());
}

}  // namespace
}  // namespace rubble
