/*
 * Drives the level manager frame by frame and checks scores, stars, the win and fail rules, time
 * control, the view reset and the moves between scenes. LevelManagerTest opens one level directly
 * and sets the manager's public fields to reach a state without playing; LevelFlowTest starts at
 * the splash, which brings in scene loads, the saved level number and events. The rules act as
 * frames pass, so a change is followed by steps before its result is read. The manager is looked
 * up through its static instance on each use, because a scene load puts a new one in place.
 */
#include "level/LevelManager.h"

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "game/ServicesScene.h"
#include "level/LevelEndButtons.h"
#include "level/PlayStages.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// Real seconds per frame. At the normal play speed of 1.5 a frame counts as 0.025 seconds, so
// StepFrameTime(2.6) makes about 104 steps plus two spare ones that cover rounding.
constexpr double kFrame = 1.0 / 60.0;

class LevelManagerTest : public SceneFixture {
 protected:
  /// Scene 0 is the splash; the level under test is scene 1, opened directly.
  void OpenLevel(const std::string& level, const std::vector<std::string>& more = {}) {
    std::vector<std::string> scenes = {kSplashScene, level};
    scenes.insert(scenes.end(), more.begin(), more.end());
    WriteScenes(scenes);
    Start(1);
  }
  LevelManager& level() { return *LevelManager::instance; }
  /// Steps until `seconds` of frame time have passed in normal play.
  void StepFrameTime(double seconds) { Step(static_cast<int>(seconds / (kFrame * 1.5)) + 2); }
};

// The field value of 5 is added to, not replaced: 5 + 2000 + 20000 gives 22005.
TEST_F(LevelManagerTest, CountsTheLevelAndWorksOutItsFullScore) {
  OpenLevel(LevelScene(3, 2, R"({"levelFullScore": 5})"));
  EXPECT_EQ(level().objCount, 3);
  EXPECT_EQ(level().badguys, 2);
  // The scene's own value, every Value, and 10000 per projectile beyond the first.
  EXPECT_EQ(level().levelFullScore, 5 + 2 * 1000 + 20000);
  EXPECT_EQ(level().viewNum, CameraStage::LevelStart);
}

// A threshold has to be exceeded, not just reached. With a full score of 10000, 7000 still earns
// one star and 7001 two, then 8500 still two and 8501 three.
TEST_F(LevelManagerTest, StarsAtTheThresholds) {
  struct Case {
    int score;
    int stars;
  };
  for (const Case c : {Case{7000, 1}, Case{7001, 2}, Case{8500, 2}, Case{8501, 3}}) {
    SCOPED_TRACE(c.score);
    OpenLevel(LevelScene(1, 0));
    // Set after the level has opened, because opening works out a full score of its own and would
    // overwrite it.
    level().levelFullScore = 10000;
    level().objNum = 1;  // every projectile launched: no bonus
    level().levelScore = c.score;
    StepFrameTime(2.6);
    EXPECT_TRUE(level().levelSuccess);
    EXPECT_EQ(level().starsEarned, c.stars);
  }
}

// One of three projectiles is used, so two remain and add 2 * 10000 to the 1000 points. That
// equals the full score, which counts 1000 for the enemy and 20000 for the projectiles beyond the
// first.
TEST_F(LevelManagerTest, WinWaitsForTheDelayThenAddsTheBonusOnceAndStarsFollowLaterPoints) {
  OpenLevel(LevelScene(3, 1));
  level().levelScore = 1000;
  level().badguys = 0;  // the enemy fell with the first shot
  level().objNum = 1;
  // With the two spare frames this reaches about 2.45 seconds and the next call about 2.7, so the
  // two checks bracket the delay.
  StepFrameTime(2.4);
  EXPECT_FALSE(level().levelComplete);
  StepFrameTime(0.2);
  EXPECT_TRUE(level().levelComplete && level().levelSuccess && level().winner);
  EXPECT_EQ(level().levelScore, 21000);
  EXPECT_EQ(level().levelScore, level().levelFullScore);
  EXPECT_EQ(level().gained, 20000.0f);
  EXPECT_EQ(level().starsEarned, 3);
  StepFrameTime(1);
  EXPECT_EQ(level().levelScore, 21000);  // the bonus came once
}

// Nothing is launched, so both projectiles pay a bonus, 20000 in all, while the full score counts
// just the one beyond the first, 10000. A score above the full score still earns three stars.
TEST_F(LevelManagerTest, ALevelWithoutEnemiesIsWonWithTheBonusOfEveryProjectile) {
  OpenLevel(LevelScene(2, 0));
  StepFrameTime(2.6);
  EXPECT_TRUE(level().levelSuccess);
  EXPECT_EQ(level().levelScore, 20000);
  EXPECT_EQ(level().starsEarned, 3);
}

TEST_F(LevelManagerTest, FailureNeedsEveryProjectileLaunchedAndThePickingStage) {
  // With no projectiles, the condition that all are launched holds from the first frame, which
  // leaves the stage as the one thing holding the failure back.
  OpenLevel(LevelScene(0, 1));
  Step(3);
  EXPECT_FALSE(level().gameOver);  // still in the level-start stage
  level().viewNum = CameraStage::Picking;
  Step();
  EXPECT_TRUE(level().gameOver);
  EXPECT_FALSE(level().levelFailed);  // the end flags follow a frame later
  Step();
  EXPECT_TRUE(level().levelFailed && level().levelComplete);
  EXPECT_FALSE(level().levelSuccess);
}

TEST_F(LevelManagerTest, TimeControlModesSetScaleAndStep) {
  struct Case {
    int mode;
    float scale;
    float step;
  };
  OpenLevel(LevelScene(1, 1));
  // The rows share one level, so their order matters. Mode -1 changes nothing and keeps what the
  // row before it set; mode 2 is repeated just ahead of it so that the kept values differ from
  // normal speed.
  for (const Case c : {Case{1, 0.5f, 0.015f}, Case{2, 0.2f, 0.004f}, Case{0, 1.5f, 0.02f}, Case{3, 1.5f, 0.02f},
                       Case{2, 0.2f, 0.004f}, Case{-1, 0.2f, 0.004f}}) {
    SCOPED_TRACE(c.mode);
    level().timeControl = c.mode;
    Step();
    EXPECT_FLOAT_EQ(engine().GetTime().TimeScale(), c.scale);
    EXPECT_FLOAT_EQ(engine().GetTime().FixedDeltaTime(), c.step);
  }
}

// The view returns when a frame leaves the countdown above 0 but below 0.5. Frames of 1/3 second
// take off 0.5 at a time and can jump across that window; normal frames take off 0.025, so a
// countdown from 2.0 is bound to land in it.
TEST_F(LevelManagerTest, ResetCountdownReturnsTheViewOnlyInsideItsWindow) {
  struct Case {
    float resetAnim;
    double frameSeconds;  // real time; frame time is 1.5 times it
    bool reset;
  };
  // 0.6 - 0.5 leaves 0.1: inside the window. 0.5 - 0.5 leaves 0: carried past it.
  for (const Case c : {Case{0.6f, 1.0 / 3, true}, Case{0.5f, 1.0 / 3, false}, Case{2.0f, kFrame, true}}) {
    SCOPED_TRACE(c.resetAnim);
    OpenLevel(LevelScene(3, 1));
    Step();  // normal speed from here on
    level().viewNum = CameraStage::Launched;
    level().resetAnim = c.resetAnim;
    while (level().resetAnim > 0) {
      Step(1, c.frameSeconds);
      if (level().resetAnim >= 0.5f) {
        EXPECT_EQ(level().viewNum, CameraStage::Launched);
      }
    }
    EXPECT_EQ(level().viewNum, c.reset ? CameraStage::Picking : CameraStage::Launched);
    // Once the countdown has run out it must stand still, so further frames may not lower it.
    float settled = level().resetAnim;
    Step(3);
    EXPECT_EQ(level().resetAnim, settled);
  }
}

class LevelFlowTest : public LevelManagerTest {
 protected:
  // Level i becomes scene i because the splash takes index 0. The highest level alone gets the
  // isLastLevel mark.
  void StartAtSplash(int levels) {
    std::vector<std::string> scenes = {kSplashScene};
    for (int i = 1; i <= levels; ++i) {
      scenes.push_back(LevelScene(1, 1, i == levels ? R"({"isLastLevel": true})" : "{}"));
    }
    WriteScenes(scenes);
    Start(0);
  }
};

TEST_F(LevelFlowTest, SplashSendsItsEventsThenLoadsTheSavedLevel) {
  // The launch count of 3 keeps the first-run report out, so the event names below come from the
  // splash and the level alone.
  data().Write("Save.Data", R"({"launchCount":3,"level":2})");
  StartAtSplash(3);
  Step();
  EXPECT_EQ(eventNames(), std::vector<std::string>{"fbc_level_start"});
  EXPECT_EQ(*events()[0].params.Find("level_start"), "0");
  Step(6);  // 0.1 s of frame time at one and a half times real speed
  ASSERT_EQ(engine().ActiveSceneIndex(), 2);
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"fbc_level_start", "fbc_level_complete", "fbc_level_start"}));
  EXPECT_EQ(*events()[1].params.Find("stars"), "1");
  EXPECT_EQ(*events()[2].params.Find("level_start"), "2");
}

// With two levels only 1 and 2 are valid. Zero would be the splash itself, and 3 is the first
// number past the end. The correction must reach the file as well as the record.
TEST_F(LevelFlowTest, ASavedLevelThatNamesNoLevelSceneStartsLevelOne) {
  for (int saved : {0, -3, 3, 40}) {
    SCOPED_TRACE(saved);
    ResetGameRun();
    data().Write("Save.Data", R"({"launchCount":3,"level":)" + std::to_string(saved) + "}");
    StartAtSplash(2);
    Step(8);
    EXPECT_EQ(engine().ActiveSceneIndex(), 1);
    EXPECT_EQ(DataManager::saveData.level, 1);
    ASSERT_FALSE(errorLines().empty());
    EXPECT_EQ(errorLines().back(),
              "Saved level " + std::to_string(saved) + " names no level scene; starting from level 1");
    EXPECT_NE(data().Read("Save.Data").find("\"level\":1,"), std::string::npos);
  }
}

TEST_F(LevelFlowTest, NextLevelAdvancesAndTheLastLevelLeadsBackToLevelOne) {
  StartAtSplash(2);
  Step(8);
  ASSERT_EQ(engine().ActiveSceneIndex(), 1);
  level().NextLevel();
  Step();
  EXPECT_EQ(engine().ActiveSceneIndex(), 2);
  EXPECT_EQ(DataManager::saveData.level, 2);
  // Gives the data manager another frame to save the new level number before the file is read.
  Step();
  EXPECT_NE(data().Read("Save.Data").find("\"level\":2,"), std::string::npos);
  level().NextLevel();  // scene 2 is marked as the last level
  Step();
  EXPECT_EQ(engine().ActiveSceneIndex(), 1);
  EXPECT_EQ(DataManager::saveData.level, 1);
}

TEST_F(LevelFlowTest, ReplaySendsOneReplayEventThenTheNewSceneStarts) {
  StartAtSplash(2);
  Step(8);
  // Marks where the events of the splash and the first level start end, so that only later names
  // are compared.
  size_t before = events().size();
  level().ReplayLevel();
  // A second press before the next frame must not send a second replay event.
  level().ReplayLevel();
  Step(2);
  std::vector<std::string> names = eventNames();
  EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()),
            (std::vector<std::string>{"fbc_level_replay", "fbc_level_start"}));
  EXPECT_EQ(engine().ActiveSceneIndex(), 1);
}

TEST_F(LevelFlowTest, EndEventsAreSentOnceEachAFrameAfterTheirRule) {
  StartAtSplash(2);
  Step(8);
  // The picking stage together with one launched projectile out of one, while the enemy stands,
  // meets the failure rule.
  level().viewNum = CameraStage::Picking;
  level().objNum = 1;
  Step(5);
  level().badguys = 0;  // the last enemy falls after the failure: the win still follows
  StepFrameTime(3);
  std::vector<std::string> names = eventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "fbc_level_fail"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "fbc_level_complete"), 1 + 1);  // the splash's and this one
  EXPECT_TRUE(level().levelFailed && level().levelSuccess);
}

TEST_F(LevelFlowTest, LevelEndButtonsNavigate) {
  StartAtSplash(3);
  Step(8);
  GameObject& panel = world().CreateObject("Panel");
  auto& jump = panel.AddComponent<LevelEndButtons>();
  jump.type = LevelEndButtons::ButtonType::JumpTo;
  jump.jumpToNum = 3;
  jump.ButtonPressed();
  Step();
  EXPECT_EQ(engine().ActiveSceneIndex(), 3);
  EXPECT_EQ(DataManager::saveData.level, 1);  // a jump changes no level number
  // After a jump the saved number and the scene differ: next raises the number by one.
  level().isLastLevel = false;
  // Scene 3 carries the last-level mark, and with it set this call would lead back to level 1.
  // With the mark cleared, the saved number goes from 1 to 2 while the scene asked for is 3 + 1.
  level().NextLevel();
  Step();
  EXPECT_EQ(DataManager::saveData.level, 2);
  EXPECT_EQ(engine().ActiveSceneIndex(), 3);  // scene 4 is not in the list
  EXPECT_FALSE(errorLines().empty());
}

}  // namespace
}  // namespace rubble::testing
