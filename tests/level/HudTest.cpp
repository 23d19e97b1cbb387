// The level's displays on the game's own HUD template: the level-end panels, the progress bar,
// the world strip, the level-end stars, the coins, and a level's end clicked through.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "game/GameTypes.h"
#include "game/ServicesScene.h"
#include "level/LevelManager.h"
#include "level/hud/HudTypes.h"
#include "level/hud/LevelEndHUD.h"
#include "level/hud/LevelProgressMeter.h"
#include "level/hud/ScorePop.h"
#include "level/hud/UICoin.h"
#include "level/hud/UILevelScore.h"
#include "level/hud/WorldProgress.h"
#include "level/tutorial/FingerPressManager.h"
#include "level/tutorial/GameManager.h"
#include "level/tutorial/TutorialControl.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

/// Frames of exactly a quarter second of frame time while nothing changes the time scale of 1.
constexpr double kQuarter = 0.25;

/// A level scene of `projectiles` projectiles and `enemies` enemies with the HUD template on it.
std::string HudLevel(int projectiles, int enemies, const std::string& levelFields = "{}") {
  nlohmann::json scene = nlohmann::json::parse(LevelScene(projectiles, enemies, levelFields));
  scene["objects"].push_back({{"template", "templates/ui/hud.json"}});
  return scene.dump();
}

class HudTest : public SceneFixture {
 protected:
  HudTest() {
    ResetGameRun();
    CopyGameTemplates();
  }
  ~HudTest() override { ResetGameRun(); }

  /// Opens scene `index` with the level's own rules switched off, so that the test alone moves the
  /// level state and frame time runs at real speed.
  void OpenStill(int index) {
    Start(index);
    LevelManager::instance->SetEnabled(false);
  }

  /// A level with the HUD and a main camera at the origin looking along +z, opened still.
  void OpenStillWithCamera() {
    nlohmann::json scene = nlohmann::json::parse(HudLevel(1, 1));
    scene["objects"].push_back({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}});
    WriteScenes({kSplashScene, scene.dump()});
    OpenStill(1);
  }

  LevelManager& level() { return *LevelManager::instance; }
  /// An object of the HUD by its path below the HUD's root, active or not.
  GameObject& Hud(const std::string& path) {
    GameObject* root = world().Find("HUD");
    EXPECT_NE(root, nullptr);
    Transform* t = root->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->Owner();
  }
  bool Shown(const std::string& path) { return Hud(path).ActiveInHierarchy(); }
  std::string TextOf(const std::string& path) { return Hud(path).GetComponent<Text>()->text; }
  int LitStars() {
    int lit = 0;
    for (const char* star : {"Success Panel/Window/Stars/Star 1", "Success Panel/Window/Stars/Star 2",
                             "Success Panel/Window/Stars/Star 3"}) {
      lit += Shown(star) ? 1 : 0;
    }
    return lit;
  }
};

TEST_F(HudTest, LevelEndPanelShowsOnceTheLevelHasBeenOverForMoreThanOneSecond) {
  struct Case {
    const char* name;
    bool complete, success, failed;
    bool successShown, failShown;
  };
  const Case cases[] = {
      {"success", true, true, false, true, false},
      {"failure", true, false, true, false, true},
      {"both at once: success wins", true, true, true, true, false},
      {"not complete", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScenes({kSplashScene, HudLevel(1, 1)});
    OpenStill(1);
    Step(1, kQuarter);
    level().levelComplete = c.complete;
    level().levelSuccess = c.success;
    level().levelFailed = c.failed;
    Step(4, kQuarter);  // exactly 1 s: not above it yet
    EXPECT_FALSE(Shown("Success Panel"));
    EXPECT_FALSE(Shown("Fail Panel"));
    Step(1, kQuarter);
    EXPECT_EQ(Shown("Success Panel"), c.successShown);
    EXPECT_EQ(Shown("Fail Panel"), c.failShown);
  }
}

TEST_F(HudTest, ALateSuccessAfterAFailureShowsBothPanels) {
  WriteScenes({kSplashScene, HudLevel(1, 1)});
  OpenStill(1);
  level().levelComplete = true;
  level().levelFailed = true;
  Step(5, kQuarter);
  ASSERT_TRUE(Shown("Fail Panel"));
  level().levelSuccess = true;
  Step(1, kQuarter);
  EXPECT_TRUE(Shown("Success Panel"));
  EXPECT_TRUE(Shown("Fail Panel"));
}

TEST_F(HudTest, BarFillsAsEnemiesFall) {
  struct Case {
    int enemiesAtStart;
    int standing;
    float fill;
  };
  const Case cases[] = {
      {4, 4, 0}, {4, 3, 0.25f}, {4, 2, 0.5f}, {4, 0, 1}, {4, -1, 1},  // an enemy counted twice: the bar stays full
      {0, 0, 1},                                                      // a level with nothing to beat shows a full bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.standing << " of " << c.enemiesAtStart);
    WriteScenes({kSplashScene, HudLevel(1, c.enemiesAtStart)});
    OpenStill(1);
    Step(1, kQuarter);
    level().badguys = c.standing;
    Step(1, kQuarter);
    const LevelProgressMeter& meter = *Hud("Progress").GetComponent<LevelProgressMeter>();
    EXPECT_FLOAT_EQ(meter.fill, c.fill);
    EXPECT_FLOAT_EQ(Hud("Progress/Bar Fill").GetComponent<Image>()->FillAmount(), c.fill);
  }
}

TEST_F(HudTest, LevelNumbersAndWorldStripFollowTheBuildIndex) {
  struct Case {
    int scene;
    int markers;
    std::string next;
  };
  // Scene 11 is marked as the last level and leads back to level 1; scene 12 has no scene after it.
  std::vector<std::string> scenes = {HudLevel(1, 1, R"({"isMenu": true})")};
  for (int i = 1; i <= 12; ++i)
    scenes.push_back(HudLevel(1, 1, i == 11 ? R"({"isLastLevel": true})" : "{}"));
  // The strip counts the player's place in a world of ten, as the level map groups them.
  const Case cases[] = {{0, 0, "1"}, {1, 1, "2"},    {5, 5, "6"},  {6, 6, "7"},
                        {7, 7, "8"}, {10, 10, "11"}, {11, 1, "1"}, {12, 2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    WriteScenes(scenes);
    OpenStill(c.scene);
    Step(1, kQuarter);
    EXPECT_EQ(TextOf("Progress/Current Level/Number"), std::to_string(c.scene));
    EXPECT_EQ(TextOf("Progress/Next Level/Number"), c.next);
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(Shown("World Progress/Done " + std::to_string(i)), i <= c.markers) << "marker " << i;
    EXPECT_FALSE(Shown("World Progress/Current World"));
    EXPECT_FALSE(Shown("World Progress/Next World"));
  }
}

TEST_F(HudTest, LevelEndStarsLightFiveSecondsAfterTheLastEnemyFallsAndRiseLater) {
  struct Case {
    int stars;
    int lit;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 0}}) {
    SCOPED_TRACE(c.stars);
    WriteScenes({kSplashScene, HudLevel(1, 1)});
    OpenStill(1);
    level().levelScore = 12345;
    level().starsEarned = c.stars;
    Hud("Success Panel").SetActive(true);
    Step(8, kQuarter);  // an enemy still stands: the wait has not begun
    EXPECT_EQ(TextOf("Success Panel/Window/Level Score"), "12345");
    level().badguys = 0;
    Step(20, kQuarter);  // exactly 5 s: not above it yet
    EXPECT_EQ(LitStars(), 0);
    Step(1, kQuarter);
    EXPECT_EQ(LitStars(), c.lit);
  }
  // A count that rises after the stars have lit lights the further ones.
  level().starsEarned = 2;
  Step(1, kQuarter);
  EXPECT_EQ(LitStars(), 2);
  level().starsEarned = 3;
  Step(1, kQuarter);
  EXPECT_EQ(LitStars(), 3);
}

TEST_F(HudTest, InLevelScoreAndCoinsFollowTheirSources) {
  WriteScenes({kSplashScene, HudLevel(1, 0)});
  OpenStill(1);
  for (int value : {0, 250, 1234567, -3}) {
    SCOPED_TRACE(value);
    DataManager::saveData.currency = value;
    level().levelScore = value;
    Step(1, kQuarter);
    EXPECT_EQ(TextOf("Coins/Amount"), std::to_string(value));
    EXPECT_EQ(TextOf("Score"), std::to_string(value));
  }
  EXPECT_EQ(LitStars(), 0);
}

TEST_F(HudTest, WinningShowsTheSuccessPanelAfterOneSecondAndNextStoresAndLoadsTheNextLevel) {
  WriteScenes({kSplashScene, HudLevel(1, 0), LevelScene(1, 1)});
  Start(0);  // the splash loads the saved level, 1
  while (engine().ActiveSceneIndex() != 1 || !LevelManager::instance || !level().levelComplete) {
    Step();
    ASSERT_LT(engine().GetTime().GameTime(), 10.0f);
  }
  ASSERT_TRUE(level().levelSuccess);
  const double endedAt = engine().GetTime().GameTimePrecise();
  auto since = [&] { return engine().GetTime().GameTimePrecise() - endedAt; };
  while (since() < 0.95)
    Step();
  EXPECT_FALSE(Shown("Success Panel"));
  while (since() < 1.05)
    Step();
  ASSERT_TRUE(Shown("Success Panel"));
  EXPECT_FALSE(Shown("Fail Panel"));
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.5f);  // normal play: about 0.67 s of real time

  Vector2 next = Hud("Success Panel/Window/Next").GetComponent<RectTransform>()->ScreenRect().Center();
  engine().RunFrame(1.0 / 60.0, {{0, TouchPhase::Began, next}});
  engine().RunFrame(1.0 / 60.0, {{0, TouchPhase::Ended, next}});
  EXPECT_EQ(engine().ActiveSceneIndex(), 2);
  EXPECT_EQ(DataManager::saveData.level, 2);
  Step();
  EXPECT_NE(data().Read("Save.Data").find("\"level\":2"), std::string::npos);
  EXPECT_TRUE(errorLines().empty());
}

/// A HUD level with the save record and the bank in it, so that coins and stars are kept.
std::string HudLevelWithServices(int projectiles, int enemies) {
  nlohmann::json scene = nlohmann::json::parse(HudLevel(projectiles, enemies));
  scene["objects"].push_back({{"name", "Services"}, {"components", {{{"type", "DataManager"}}, {{"type", "Bank"}}}}});
  return scene.dump();
}

TEST_F(HudTest, SuccessPanelCountsThePointsThenTheBonusAndPaysCoinsAsTheStarsCome) {
  WriteScenes({kSplashScene, HudLevelWithServices(3, 1)});
  OpenStill(1);
  level().badguys = 0;
  level().objNum = 1;
  level().gained = 20000;
  level().levelScore = 3000 + 20000;
  level().starsEarned = 2;
  level().levelComplete = level().levelSuccess = true;
  Hud("Success Panel").SetActive(true);
  EXPECT_EQ(TextOf("Success Panel/Window/Title"), "Level 1 Complete!");
  // The points scored take 1.2 s, the bonus 0.6 s more.
  Step(2, kQuarter);
  EXPECT_EQ(TextOf("Success Panel/Window/Level Score"), "1250");
  EXPECT_FALSE(Shown("Success Panel/Window/Bonus"));
  Step(3, kQuarter);
  EXPECT_EQ(TextOf("Success Panel/Window/Level Score"), "3000");
  ASSERT_TRUE(Shown("Success Panel/Window/Bonus"));
  EXPECT_EQ(TextOf("Success Panel/Window/Bonus"), "2 projectiles left: +20000");
  Step(3, kQuarter);
  EXPECT_EQ(TextOf("Success Panel/Window/Level Score"), "23000");

  EXPECT_EQ(TextOf("Success Panel/Window/Coins Won/Amount"), "+20");
  EXPECT_EQ(DataManager::saveData.currency, 20);
  level().starsEarned = 3;  // a late block: one more star, ten more coins, never twice
  Step(4, kQuarter);
  EXPECT_EQ(TextOf("Success Panel/Window/Coins Won/Amount"), "+30");
  EXPECT_EQ(DataManager::saveData.currency, 30);
  EXPECT_EQ(data().Read("Stars.Data"), R"({"stars":{"1":3},"chests":[]})");
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(HudTest, AReplayPaysOnlyForTheStarsBeyondTheLevelsBest) {
  struct Case {
    int bestBefore;
    int starsWon;
    int coins;
  };
  // Ten coins a star, counted from the best the level had: replays cannot farm the same stars.
  for (const Case c : {Case{0, 2, 20}, Case{1, 3, 20}, Case{2, 2, 0}, Case{3, 3, 0}, Case{3, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.starsWon << " stars over a best of " << c.bestBefore);
    data().Write("Stars.Data", R"({"stars":{"1":)" + std::to_string(c.bestBefore) + R"(},"chests":[]})");
    WriteScenes({kSplashScene, HudLevelWithServices(3, 1)});
    OpenStill(1);
    int coinsBefore = DataManager::saveData.currency;
    level().badguys = 0;
    level().starsEarned = c.starsWon;
    level().levelComplete = level().levelSuccess = true;
    Hud("Success Panel").SetActive(true);
    Step(4, kQuarter);
    EXPECT_EQ(DataManager::saveData.currency - coinsBefore, c.coins);
    EXPECT_EQ(TextOf("Success Panel/Window/Coins Won/Amount"), "+" + std::to_string(c.coins));
    EXPECT_EQ(DataManager::levelRecords.BestStars(1), std::max(c.bestBefore, c.starsWon));
    // The panel shown again after the record rose still pays nothing twice.
    Hud("Success Panel").SetActive(false);
    Hud("Success Panel").SetActive(true);
    Step(2, kQuarter);
    EXPECT_EQ(DataManager::saveData.currency - coinsBefore, c.coins);
  }
}

TEST_F(HudTest, FailurePanelSaysWhyAndHowManyEnemiesStillStand) {
  struct Case {
    int launched;
    int standing;
    const char* reason;
    const char* left;
  };
  for (const Case& c : {Case{3, 2, "Out of projectiles", "2 enemies still stand"},
                        Case{3, 1, "Out of projectiles", "1 enemy still stands"},
                        Case{1, 3, "The shot was lost", "3 enemies still stand"}}) {
    SCOPED_TRACE(c.left);
    WriteScenes({kSplashScene, HudLevel(3, 3)});
    OpenStill(1);
    level().objNum = c.launched;
    level().badguys = c.standing;
    Hud("Fail Panel").SetActive(true);
    Step(1, kQuarter);
    EXPECT_EQ(TextOf("Fail Panel/Window/Message"), c.reason);
    EXPECT_EQ(TextOf("Fail Panel/Window/Standing"), c.left);
    EXPECT_TRUE(Shown("Fail Panel/Window/Replay"));
  }
}

TEST_F(HudTest, ScorePopsRiseAndFadeWhereThePointsWereScoredThenGo) {
  OpenStillWithCamera();
  ScorePopSpawner::PopAt({2, 0, 30}, 150);
  ScorePopSpawner::PopAt({0, 0, 30}, 0);  // nothing scored, nothing shown
  Step(1, kQuarter);
  std::vector<GameObject*> pops;
  for (GameObject* object : world().Roots())
    if (object->GetComponent<ScorePop>()) pops.push_back(object);
  ASSERT_EQ(pops.size(), 1u);
  Ref<GameObject> pop = *pops[0];
  Text* label = pop->GetComponent<ScorePop>()->label.Get();
  EXPECT_EQ(label->text, "+150");
  float startY = pop->GetTransform().Position().y;
  EXPECT_GT(startY, 0.5f);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  Step(2, kQuarter);
  EXPECT_GT(pop->GetTransform().Position().y, startY);
  EXPECT_LT(label->color.a, 1);
  Step(2, kQuarter);
  EXPECT_FALSE(pop);
}

TEST_F(HudTest, ScorePopsKeepOneSizeOnScreenAheadAndFarOffToTheSide) {
  OpenStillWithCamera();
  // Straight ahead, and far to the right just past the camera's plane, where the distance is ten
  // times the depth: the second's letters reach into the screen from its right edge.
  ScorePopSpawner::PopAt({0, 0, 20}, 150);
  ScorePopSpawner::PopAt({20, 0, 2}, 150);
  auto heights = [this] {
    std::vector<float> shown;
    for (GameObject* object : world().Roots()) {
      if (ScorePop* pop = object->GetComponent<ScorePop>()) shown.push_back(pop->label->Rect()->ScreenRect().Size().y);
    }
    return shown;
  };
  // As drawn in the frame they are scored in, before their own first frame, and a frame later.
  const std::vector<float> atFirst = heights();
  Step(1, kQuarter);
  const std::vector<float> later = heights();
  ASSERT_EQ(atFirst.size(), 2u);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_GT(later[0], 0);
  for (float height : {atFirst[0], atFirst[1], later[1]})
    EXPECT_NEAR(height, later[0], later[0] * 0.01f);
}

TEST_F(HudTest, ScorePopsScoredTogetherStackInsteadOfCoveringEachOther) {
  OpenStillWithCamera();
  // Three at one spot, one a little aside, and one far off that none of them covers.
  for (Vector3 at :
       {Vector3{0, 0, 20}, Vector3{0, 0, 20}, Vector3{0.3f, 0.1f, 20}, Vector3{0, 0, 20}, Vector3{-8, 0, 20}})
    ScorePopSpawner::PopAt(at, 150);
  std::vector<UiRect> shown;
  std::vector<float> heights;
  for (int frame = 0; frame < 2; ++frame) {
    shown.clear();
    for (GameObject* object : world().Roots()) {
      if (ScorePop* pop = object->GetComponent<ScorePop>()) shown.push_back(pop->label->Rect()->ScreenRect());
    }
    ASSERT_EQ(shown.size(), 5u);
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        const UiRect &a = shown[i], &b = shown[j];
        EXPECT_FALSE(a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)
            << "pops " << j << " and " << i << " overlap in frame " << frame;
      }
    }
    Step(1, kQuarter);
  }
  // The lone one far off stays where it was scored: at the height of the first.
  EXPECT_FLOAT_EQ(shown[4].min.y, shown[0].min.y);
}

TEST_F(HudTest, GameManagerAimsAtSixtyFramesAndKeepsTheFirstInstance) {
  WriteScenes({kSplashScene, HudLevel(1, 1)});
  OpenStill(1);
  Step(1, kQuarter);
  EXPECT_EQ(engine().GetTime().TargetFrameRate(), 60);
  GameManager* first = GameManager::instance.Get();
  ASSERT_NE(first, nullptr);
  const GameObject& hudTemplate = engine().GetContent().Template("templates/ui/hud.json");
  GameObject& second = engine().Instantiate(hudTemplate);
  EXPECT_EQ(GameManager::instance.Get(), first);
  world().Destroy(first->Owner());
  Step(1, kQuarter);
  EXPECT_FALSE(GameManager::instance);
  world().Destroy(second);
  GameObject& third = engine().Instantiate(hudTemplate);
  EXPECT_EQ(GameManager::instance.Get(), third.GetComponent<GameManager>());
}

}  // namespace
}  // namespace rubble::testing
