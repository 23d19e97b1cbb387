#include <gtest/gtest.h>

#include <cstdlib>

#include "app/TouchBot.h"
#include "data/DataManager.h"
#include "level/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "services/AnalyticManager.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

/// Level 1 of the game's content, started from the splash so that the services and their
/// events are there, as in a real run.
class LevelPlayTest : public SceneFixture {
 protected:
  /// The publisher kit the run plays with: the local kit's own defaults unless a test says otherwise.
  virtual KitSettings Kit() const { return {}; }
  void SetUp() override {
    data().Write("Save.Data", R"({"launchCount":3,"level":1})");
    UseGameContent();
    CreateEngine().SetKit(std::make_unique<PublisherKit>(Kit()));
    engine().Start(0);
    player_ = std::make_unique<TouchBot>(engine());
    ASSERT_TRUE(player_->RunUntil([&] { return engine().ActiveSceneIndex() == 1; }, 60));
  }
  LevelManager& level() { return *LevelManager::instance; }
  TouchBot& player() { return *player_; }
  int Count(const std::string& event) {
    std::vector<std::string> names = eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }

  std::unique_ptr<TouchBot> player_;
};

// A pull of 260 pixels straight ahead lands in the middle of the fort and brings both planks down.
constexpr float kWinningPull = -260;

TEST_F(LevelPlayTest, AStraightShotKnocksTheEnemiesOverAndWinsTheLevel) {
  ASSERT_TRUE(player().Shoot("Projectiles/Projectile 1", 0, kWinningPull));
  ASSERT_TRUE(player().RunUntil([&] { return level().levelSuccess; }, 1200));
  EXPECT_EQ(level().badguys, 0);
  EXPECT_EQ(level().objNum, 1);
  EXPECT_GE(level().starsEarned, 2);  // won with one projectile: the bonus of the other two
  player().RunUntil([&] { return level().fb_logged_success; }, 10);
  EXPECT_EQ(Count("fbc_level_complete"), 2);  // the splash's and this level's
  if (const char* out = std::getenv("RUBBLE_WRITE_SCRIPT")) data().Write("../" + std::string(out), player().Script());
  level().NextLevel();
  player().Frame();
  player().Frame();
  EXPECT_EQ(engine().ActiveSceneIndex(), 2);
  EXPECT_NE(data().Read("Save.Data").find("\"level\":2,"), std::string::npos);
}

/// Taps the centre of a UI element, as a finger would.
void TapOn(TouchBot& player, World& world, const std::string& path) {
  GameObject* root = world.Find(path.substr(0, path.find('/')));
  ASSERT_NE(root, nullptr) << path;
  Transform* target = root->GetTransform().Find(path.substr(path.find('/') + 1));
  ASSERT_NE(target, nullptr) << path;
  Vector2 centre = target->Owner().GetComponent<RectTransform>()->ScreenRect().Center();
  player.Frame({{0, TouchPhase::Began, centre}});
  player.Frame({{0, TouchPhase::Ended, centre}});
}

/// Wins level 1 with one straight shot and taps Next on the success panel.
void WinAndTapNext(TouchBot& player, World& world, Engine& engine) {
  ASSERT_TRUE(player.Shoot("Projectiles/Projectile 1", 0, kWinningPull));
  Transform* found = world.Find("HUD")->GetTransform().Find("Success Panel");
  ASSERT_NE(found, nullptr);
  GameObject* panel = &found->Owner();
  ASSERT_TRUE(player.RunUntil([&] { return panel->ActiveInHierarchy(); }, 1500));
  TapOn(player, world, "HUD/Success Panel/Window/Next");
  player.RunUntil([&] { return engine.ActiveSceneIndex() == 2; }, 10);
  EXPECT_EQ(engine.ActiveSceneIndex(), 2);
}

TEST_F(LevelPlayTest, ANewPlayerGoesOnFromLevelOneWithoutAnInterstitial) {
  WinAndTapNext(player(), world(), engine());
  EXPECT_EQ(DataManager::saveData.interCount, 0);
  EXPECT_EQ(Count("fbc_interstitial_shown"), 0);
}

/// A kit whose remote rules allow interstitials from the first level on, five seconds apart.
class LevelPlayWithEarlyAdsTest : public LevelPlayTest {
 protected:
  KitSettings Kit() const override {
    KitSettings kit;
    kit.remoteVariables["interMinLevelShow"] = "0";
    kit.remoteVariables["interDelay"] = "5";
    return kit;
  }
};

TEST_F(LevelPlayWithEarlyAdsTest, NextOnTheSuccessPanelShowsAnInterstitialAndLoadsLevelTwo) {
  WinAndTapNext(player(), world(), engine());
  EXPECT_EQ(DataManager::saveData.interCount, 1);
  EXPECT_EQ(Count("fbc_interstitial_shown"), 1);
  if (const char* out = std::getenv("RUBBLE_WRITE_SCRIPT")) data().Write("../" + std::string(out), player().Script());
}

TEST_F(LevelPlayTest, EmojisPopUpOverTheStandingEnemiesWhereThePlayerSeesThem) {
  auto shownEmoji = [&]() -> GameObject* {
    for (const char* name : {"Emoji Happy", "Emoji Angry", "Emoji Scared"}) {
      if (GameObject* emoji = world().Find(name)) return emoji;
    }
    return nullptr;
  };
  ASSERT_TRUE(player().RunUntil([&] { return shownEmoji() != nullptr; }, 60 * 30));
  Vector3 at = shownEmoji()->GetTransform().Position();
  bool overAnEnemy = false;
  for (GameObject* enemy : world().FindAllWithTag("Enemy"))
    overAnEnemy |= Vector3::Distance(enemy->GetTransform().Position() + Vector3{0, 6.5f, 0}, at) < 1e-3f;
  EXPECT_TRUE(overAnEnemy);
  Vector3 screen = Camera::Main()->WorldToScreenPoint(at);
  Vector2 size = engine().ScreenSize();
  EXPECT_GT(screen.z, 0);
  EXPECT_TRUE(screen.x > 0 && screen.x < size.x && screen.y > 0 && screen.y < size.y)
      << "drawn at " << screen.x << "," << screen.y;
}

TEST_F(LevelPlayTest, ShotsThatMissLoseTheLevel) {
  const int enemies = level().badguys;
  for (const char* projectile : {"Projectiles/Projectile 1", "Projectiles/Projectile 2", "Projectiles/Projectile 3"}) {
    ASSERT_TRUE(player().Shoot(projectile, 500, 0)) << projectile;  // far off to the side
  }
  ASSERT_TRUE(player().RunUntil([&] { return level().levelFailed; }, 1500));
  EXPECT_FALSE(level().levelSuccess);
  EXPECT_EQ(level().badguys, enemies);
  player().Frame();
  EXPECT_EQ(Count("fbc_level_fail"), 1);
}

}  // namespace
}  // namespace rubble::testing
