// Two games in a row in one process: the second starts as a fresh app does, whatever the first
// left in the game's static state (records, service instances, hints shown, counters).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

/// Plays level 1 to its win, headless, on a fresh data folder; the state dump at the end.
nlohmann::json PlayLevelOneToItsWin() {
  TempFolder data;
  TempFolder out;
  CommandLine cl;
  cl.headless = true;
  cl.dataFolder = data.Path();
  cl.frames = 700;
  cl.seed = 7;
  cl.inputScript = std::string(RUBBLE_SOURCE_DIR) + "/tests/scripts/level1-win.jsonl";
  cl.stateOut = out.Path() / "state.json";
  EXPECT_EQ(Game::Run(cl), 0);
  return nlohmann::json::parse(out.Read("state.json"));
}

TEST(TwoGamesTest, TheSecondGameInAProcessPlaysExactlyAsTheFirst) {
  nlohmann::json first = PlayLevelOneToItsWin();
  ASSERT_TRUE(first["levelManager"]["levelSuccess"]) << "the first game should leave a won level behind";
  nlohmann::json second = PlayLevelOneToItsWin();
  EXPECT_EQ(nlohmann::json::diff(first, second), nlohmann::json::array())
      << "the second game saw the first one's state";
}

}  // namespace
}  // namespace rubble::testing
