#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/TouchBot.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

/// Every level in the build list, so that a level added there is replayed here too.
std::vector<int> EveryLevelInTheBuild() {
  std::ifstream in(std::string(RUBBLE_SOURCE_DIR) + "/content/build.json");
  const size_t scenes = nlohmann::json::parse(in)["scenes"].size();
  std::vector<int> levels;
  for (size_t level = 1; level < scenes; ++level)
    levels.push_back(static_cast<int>(level));
  return levels;
}

std::string ScriptFor(int level) {
  return std::string(RUBBLE_SOURCE_DIR) + "/tests/scripts/levels/level" + std::to_string(level) + ".jsonl";
}

/// The frame of the script's last touch.
long LastFrame(const std::string& script) {
  std::ifstream in(script);
  long last = 0;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) last = nlohmann::json::parse(line)["frame"].get<long>();
  return last;
}

int RunGame(const std::string& arguments) {
  std::string command = std::string(RUBBLE_BINARY) + " " + arguments + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LevelWinTest : public ::testing::TestWithParam<int> {};

// Each level's kept script is a way a player wins it; the run is the real game, started from the
// splash with the level saved as the one to play, as `rubble-solve` recorded it.
TEST_P(LevelWinTest, ItsScriptWinsItHeadlessWithThreeStars) {
  const int levelIndex = GetParam();
  TempFolder data;
  TempFolder out;
  data.Write("Save.Data", "{\"level\":" + std::to_string(levelIndex) + "}");
  std::string script = ScriptFor(levelIndex);
  long frames = LastFrame(script) + 900;  // the shot plays out, the stars are counted
  std::string state = (out.Path() / "state.json").string();
  ASSERT_EQ(RunGame("--headless --seed 7 --frames " + std::to_string(frames) + " --data-dir " + data.Path().string() +
                    " --input " + script + " --state-out " + state),
            0);
  nlohmann::json dump = nlohmann::json::parse(out.Read("state.json"));
  nlohmann::json level = dump["levelManager"];
  EXPECT_EQ(dump["scene"], levelIndex);
  EXPECT_TRUE(level["levelSuccess"]);
  EXPECT_FALSE(level["levelFailed"]);
  EXPECT_EQ(level["badguys"], 0);
  EXPECT_EQ(level["starsEarned"], 3);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelWinTest, ::testing::ValuesIn(EveryLevelInTheBuild()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

/// A level of the build list started as a returning player starts it: the splash, then the level.
class StartedLevel : public SceneFixture, public ::testing::WithParamInterface<int> {
 protected:
  /// Starts the game with this test's level saved and runs until it shows; false if it never did.
  bool OpenLevel() {
    const int levelIndex = GetParam();
    data().Write("Save.Data", "{\"level\":" + std::to_string(levelIndex) + "}");
    UseGameContent();
    Start(0);
    return TouchBot(engine()).RunUntil([&] { return engine().ActiveSceneIndex() == levelIndex; }, 600);
  }
};

class LevelLossTest : public StartedLevel {};

// Shots turned as far aside as the launcher allows hit nothing; a flyer, which keeps its own
// heading, is steered off with a sideways drag instead.
TEST_P(LevelLossTest, MissingWithEveryProjectileLosesIt) {
  ASSERT_TRUE(OpenLevel());
  TouchBot player(engine());
  LevelManager& level = *LevelManager::instance;
  int enemies = level.badguys;
  ASSERT_GT(enemies, 0);
  for (int shot = 0; shot < level.objCount; ++shot) {
    GameObject* projectiles = world().Find("Projectiles");
    ASSERT_NE(projectiles, nullptr);
    ASSERT_FALSE(projectiles->GetTransform().Children().empty());
    const GameObject& next = projectiles->GetTransform().Children().front()->Owner();
    ASSERT_TRUE(player.Shoot("Projectiles/" + next.Name(), 900, 0)) << next.Name();
    player.Hold(90, 12);
  }
  ASSERT_TRUE(player.RunUntil([&] { return level.levelFailed; }, 3000));
  EXPECT_FALSE(level.levelSuccess);
  EXPECT_EQ(level.badguys, enemies);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLossTest, ::testing::ValuesIn(EveryLevelInTheBuild()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

class LevelRestTest : public StartedLevel {};

// A level must not pay a player for waiting: left alone for a minute, every structure stands, no
// enemy falls and no point is scored.
TEST_P(LevelRestTest, LeftAloneForAMinuteNothingFalls) {
  ASSERT_TRUE(OpenLevel());
  TouchBot player(engine());
  LevelManager& level = *LevelManager::instance;
  const int enemies = level.badguys;
  ASSERT_GT(enemies, 0);
  Step(60 * 60);
  EXPECT_EQ(level.badguys, enemies);
  EXPECT_EQ(level.levelScore, 0);
  EXPECT_FALSE(level.levelSuccess);
  EXPECT_FALSE(level.levelFailed);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRestTest, ::testing::ValuesIn(EveryLevelInTheBuild()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

class LevelPickTest : public StartedLevel {};

// A player can pick only what is on the screen: when the view first settles at the picking pose,
// every waiting projectile shows whole, at the phones' 9:16 that every window keeps.
TEST_P(LevelPickTest, EveryWaitingProjectileShowsWholeAtThePickingPose) {
  ASSERT_TRUE(OpenLevel());
  TouchBot player(engine());
  ASSERT_TRUE(player.RunUntil([&] { return LevelManager::instance->viewNum == CameraStage::Picking; }, 900));
  Step(60);  // the camera eases the last of the way in
  const Camera& camera = *Camera::Main();
  const Vector2 screen = engine().ScreenSize();
  std::vector<GameObject*> waiting = world().FindAllWithTag("Projectile");
  ASSERT_FALSE(waiting.empty());
  for (GameObject* projectile : waiting) {
    const Vector3 centre = projectile->GetTransform().Position();
    // The ball's sides and top and bottom, half a unit out, as the camera sees them.
    for (Vector3 side : {Vector3{-0.5f, 0, 0}, Vector3{0.5f, 0, 0}, Vector3{0, -0.5f, 0}, Vector3{0, 0.5f, 0}}) {
      Vector3 at = camera.WorldToScreenPoint(centre + side);
      EXPECT_GT(at.z, 0) << projectile->Name();
      EXPECT_TRUE(at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y)
          << projectile->Name() << " at " << at.x << "," << at.y << " on a " << screen.x << "x" << screen.y
          << " screen";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPickTest, ::testing::ValuesIn(EveryLevelInTheBuild()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace rubble::testing
