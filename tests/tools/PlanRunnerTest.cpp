#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/tools/PlanRunner.h"
#include "support/TwoSmallLevels.h"

namespace rubble::testing {
namespace {

// The headless game's screen, which the solver's scripts are written in.
constexpr float kWidth = 1080, kHeight = 1920;

// After a shot the camera has followed the projectile far out; the solver's way of playing taps the
// next pick only once it has come back to the picking view, where the projectile shows, so a script
// a player can replay by hand touches nothing off the screen.
TEST(PlanRunnerTest, LaterPicksWaitForThePickingViewAndTouchOnlyTheScreen) {
  TempFolder content, data;
  WriteTwoSmallLevels(content);
  struct Case {
    int level;
    std::vector<PlannedShot> plan;
  };
  const Case cases[] = {
      // Level 2's structure is out of reach: both shots miss and the level waits through each flight.
      {2, {{0, "Projectile 1", 0, -120, 0, 0}, {0, "Projectile 2", 0, -120, 0, 0}}},
      // Picked in the other order, hard to the side.
      {2, {{0, "Projectile 2", 180, -340, 0, 0}, {0, "Projectile 1", -180, -60, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("first " + c.plan[0].projectile + " pulled by " + std::to_string(c.plan[0].dy));
    PlayOutcome outcome = PlayPlan({c.level, content.Path(), data.Path() / "run", 7, PickTiming::ViewSettles}, c.plan);
    ASSERT_TRUE(outcome.played);
    EXPECT_EQ(outcome.launched, 2);  // each tap picked its projectile
    std::istringstream lines(outcome.script);
    int touches = 0;
    for (std::string line; std::getline(lines, line); ++touches) {
      nlohmann::json touch = nlohmann::json::parse(line);
      const float x = touch["x"], y = touch["y"];
      EXPECT_TRUE(x >= 0 && x <= kWidth && y >= 0 && y <= kHeight) << line;
    }
    EXPECT_GT(touches, 0);
  }
}

}  // namespace
}  // namespace rubble::testing
