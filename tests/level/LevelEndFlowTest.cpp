// From a won level to the next one through the game's own panels: the reward chest after level 5
// leads on to the success panel and Next, is taken once, and the best stars are kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TouchBot.h"
#include "data/DataManager.h"
#include "level/LevelManager.h"
#include "platform/kit/PublisherKit.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

class LevelEndFlowTest : public SceneFixture {
 protected:
  /// The game from its splash with the saved level `level`, over a kit whose ads always load or,
  /// with `fillShare` 0, never do (the chest is then offered for plain coins).
  void StartAt(int level, double fillShare = 0) {
    data().Write("Save.Data", R"({"launchCount":3,"level":)" + std::to_string(level) + "}");
    UseGameContent();
    CreateEngine();
    KitSettings kit;
    kit.fillShare = fillShare;
    engine().SetKit(std::make_unique<PublisherKit>(kit));
    engine().Start(0);
    player_ = std::make_unique<TouchBot>(engine());
    ASSERT_TRUE(player_->RunUntil([&] { return engine().ActiveSceneIndex() == level; }, 60));
  }
  /// Every enemy of the level falls at once: the level is won 2.5 s later.
  void WinLevel() { LevelManager::instance->badguys = 0; }
  GameObject* Hud(const std::string& path) {
    Transform* found = world().Find("HUD")->GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
  }
  bool Shows(const std::string& path) {
    GameObject* object = Hud(path);
    return object && object->ActiveInHierarchy();
  }
  bool WaitFor(const std::string& path, int frames = 900) {
    return player_->RunUntil([&] { return Shows(path); }, frames);
  }
  void TapOn(const std::string& path) {
    ASSERT_TRUE(Shows(path)) << path;
    Vector2 centre = Hud(path)->GetComponent<RectTransform>()->ScreenRect().Center();
    player_->Frame({{0, TouchPhase::Began, centre}});
    player_->Frame({{0, TouchPhase::Ended, centre}});
  }

  std::unique_ptr<TouchBot> player_;
};

/// How the chest pays: plain coins at the tap, or more coins once a rewarded video has rewarded.
struct ChestMode {
  const char* name;
  double fillShare;
  int coinsAtTap;
  int coinsInTheEnd;
};

class ChestModeTest : public LevelEndFlowTest, public ::testing::WithParamInterface<ChestMode> {};

TEST_P(ChestModeTest, TheChestAfterLevelFiveOpensThenLeadsToTheSuccessPanelAndLevelSix) {
  const ChestMode& mode = GetParam();
  StartAt(5, mode.fillShare);
  WinLevel();
  ASSERT_TRUE(WaitFor("Panels/Chest Panel"));
  player_->Frame();  // the success panel beneath pays its coins for the stars
  int coins = DataManager::saveData.currency;
  TapOn("Panels/Chest Panel/Window/Open");
  EXPECT_EQ(DataManager::saveData.currency, coins + mode.coinsAtTap);
  ASSERT_TRUE(WaitFor("Panels/Chest Panel/Window/Reward/Continue", 600));
  EXPECT_EQ(DataManager::saveData.currency, coins + mode.coinsInTheEnd);
  TapOn("Panels/Chest Panel/Window/Reward/Continue");
  EXPECT_FALSE(Shows("Panels/Chest Panel"));
  EXPECT_TRUE(Shows("Success Panel"));
  EXPECT_TRUE(WaitFor("Success Panel/Window/Stars/Star 1", 600));
  EXPECT_NE(data().Read("Stars.Data").find(R"("chests":[5])"), std::string::npos) << data().Read("Stars.Data");

  TapOn("Success Panel/Window/Next");
  player_->RunUntil([&] { return engine().ActiveSceneIndex() == 6; }, 10);
  EXPECT_EQ(engine().ActiveSceneIndex(), 6);
  EXPECT_EQ(DataManager::saveData.level, 6);
  player_->Frame();
  EXPECT_NE(data().Read("Save.Data").find(R"("level":6,)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChestModeTest,
                         ::testing::Values(ChestMode{"Plain", 0, 100, 100}, ChestMode{"RewardedVideo", 1, 0, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndFlowTest, AChestTakenBeforeIsNotOfferedAgain) {
  data().Write("Stars.Data", R"({"stars":{"5":1},"chests":[5]})");
  StartAt(5);
  WinLevel();
  ASSERT_TRUE(WaitFor("Success Panel"));
  player_->RunUntil([&] { return false; }, 120);
  EXPECT_FALSE(Shows("Panels/Chest Panel"));
  TapOn("Success Panel/Window/Next");
  player_->RunUntil([&] { return engine().ActiveSceneIndex() == 6; }, 10);
  EXPECT_EQ(engine().ActiveSceneIndex(), 6);
}

TEST_F(LevelEndFlowTest, TheChestCanBeLeftUnopened) {
  StartAt(5);
  WinLevel();
  ASSERT_TRUE(WaitFor("Panels/Chest Panel"));
  player_->Frame();  // the success panel beneath pays its coins for the stars
  int coins = DataManager::saveData.currency;
  TapOn("Panels/Chest Panel/Window/Close");
  EXPECT_FALSE(Shows("Panels/Chest Panel"));
  EXPECT_EQ(DataManager::saveData.currency, coins);
  EXPECT_FALSE(DataManager::levelRecords.ChestTaken(5));
  EXPECT_TRUE(Shows("Success Panel/Window/Next"));
}

}  // namespace
}  // namespace rubble::testing
