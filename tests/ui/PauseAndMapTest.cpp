// The pause menu over a level of the game, and the level map of worlds built from the build list.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/TouchBot.h"
#include "data/DataManager.h"
#include "game/ServicesScene.h"
#include "launch/LaunchControls.h"
#include "launch/PullLauncherControll.h"
#include "level/LevelManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"
#include "ui/LevelMap.h"
#include "ui/PauseMenu.h"

namespace rubble::testing {
namespace {

/// Finds and taps the HUD's objects as a finger would.
class HudPlay : public SceneFixture {
 protected:
  // Looks up a path of child names below the HUD's root and gives null when the HUD or a part of
  // the path is missing.
  GameObject* Hud(const std::string& path) {
    GameObject* root = world().Find("HUD");
    if (!root) return nullptr;
    Transform* found = root->GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
  }
  // An object counts as shown only if all its parents are active too. A path that isn't found
  // reads as hidden, so a misspelt one also satisfies a check for hidden.
  bool Shows(const std::string& path) {
    GameObject* object = Hud(path);
    return object && object->ActiveInHierarchy();
  }
  // Press and release at one point on two successive frames, with no move between them that could
  // make it a drag.
  void TapAt(Vector2 at) {
    engine().RunFrame(1.0 / 60.0, {{0, TouchPhase::Began, at}});
    engine().RunFrame(1.0 / 60.0, {{0, TouchPhase::Ended, at}});
  }
  // The check guards the lookup below from a null object. If it fails, only this helper is left
  // and the calling test goes on.
  void TapOn(const std::string& path) {
    ASSERT_TRUE(Shows(path)) << path;
    TapAt(Hud(path)->GetComponent<RectTransform>()->ScreenRect().Center());
  }
  LevelManager& level() { return *LevelManager::instance; }
};

class PauseTest : public HudPlay {
 protected:
  // The save must be written before `Start`, as it decides which level opens. The controls are
  // fetched only once scene 3 is active and its view has reached 2, because they are objects of
  // that level's scene.
  void SetUp() override {
    data().Write("Save.Data", R"({"launchCount":3,"level":3})");
    UseGameContent();
    Start(0);
    TouchBot bot(engine());
    ASSERT_TRUE(bot.RunUntil([&] { return engine().ActiveSceneIndex() == 3 && level().viewNum == 2; }, 900));
    pick_ = *world().FindOfType<LaunchControls>();
    pull_ = *world().FindOfType<PullLauncherControll>();
  }
  Component* Control(bool pull) { return pull ? pull_.Get() : pick_.Get(); }

  Ref<Component> pick_, pull_;
};

// Pausing has to stop both the clock and the touch controls: time scale 0 halts game time, but
// frames and touches keep coming, so the controls must be disabled as well.
TEST_F(PauseTest, PauseFreezesTimeAndTouchPlayUntilResume) {
  TapOn("Panels/Pause Button");
  ASSERT_TRUE(Shows("Panels/Pause Panel"));
  // Read after the tap's frames, so that the time they took isn't mistaken for time passing during
  // the pause.
  float frozenAt = engine().GetTime().GameTime();
  Step(30);
  EXPECT_EQ(engine().GetTime().TimeScale(), 0);
  EXPECT_EQ(engine().GetTime().GameTime(), frozenAt);
  EXPECT_FALSE(Control(false)->Enabled());
  EXPECT_FALSE(Control(true)->Enabled());
  // A drag over the panel neither picks nor pulls anything.
  engine().RunFrame(1.0 / 60.0, {{0, TouchPhase::Began, {540, 300}}});
  // Ten moves of 20 take the finger from y 300 to 100, where it lifts. A drag this long would show
  // in `viewNum` or `objNum` if it reached the level.
  for (int i = 1; i <= 10; ++i)
    engine().RunFrame(1.0 / 60.0, {{0, TouchPhase::Moved, {540, 300.0f - 20 * i}}});
  engine().RunFrame(1.0 / 60.0, {{0, TouchPhase::Ended, {540, 100}}});
  EXPECT_EQ(level().viewNum, 2);
  EXPECT_EQ(level().objNum, 0);

  TapOn("Panels/Pause Panel/Window/Resume");
  EXPECT_FALSE(Shows("Panels/Pause Panel"));
  Step(2);
  // The game's normal speed is 1.5, not 1, so resuming must bring back that value.
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.5f);
  EXPECT_GT(engine().GetTime().GameTime(), frozenAt);
  EXPECT_TRUE(Control(false)->Enabled());
  EXPECT_TRUE(Control(true)->Enabled());
}

// The map lies over the pause panel: Back closes only the map, and time stays stopped. Restart
// loads the same scene again and must bring the normal speed back with it.
TEST_F(PauseTest, RestartPlaysTheLevelAgainAndLevelsOpensTheMapOverThePause) {
  TapOn("Panels/Pause Button");
  TapOn("Panels/Pause Panel/Window/Levels");
  EXPECT_TRUE(Shows("Panels/Level Map"));
  TapOn("Panels/Level Map/Content/Back");
  EXPECT_FALSE(Shows("Panels/Level Map"));
  EXPECT_TRUE(Shows("Panels/Pause Panel"));
  EXPECT_EQ(engine().GetTime().TimeScale(), 0);

  TapOn("Panels/Pause Panel/Window/Restart");
  Step(2);
  EXPECT_EQ(engine().ActiveSceneIndex(), 3);
  EXPECT_FALSE(Shows("Panels/Pause Panel"));
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.5f);
  std::vector<std::string> names = eventNames();
  // Exactly one replay event: a restart that reports twice fails here just like one that reports
  // nothing.
  EXPECT_EQ(std::count(names.begin(), names.end(), "fbc_level_replay"), 1);
}

/// A build list of `levels` small levels with the game's HUD, the last one marked as such.
class LevelMapTest : public HudPlay {
 protected:
  LevelMapTest() { CopyGameTemplates(); }
  // The splash scene takes index 0, so level n is scene n, which the tests rely on when they
  // compare `ActiveSceneIndex` with a level. Only the last level carries `isLastLevel`.
  void WriteLevels(int levels) {
    std::vector<std::string> scenes{kSplashScene};
    for (int n = 1; n <= levels; ++n) {
      nlohmann::json scene = nlohmann::json::parse(LevelScene(1, 1, n == levels ? R"({"isLastLevel": true})" : "{}"));
      scene["objects"].push_back({{"template", "templates/ui/hud.json"}});
      scenes.push_back(scene.dump());
    }
    WriteScenes(scenes);
  }
  // Writes the save and the stars before the start, then gives the splash 20 frames to pass. If
  // the game isn't in the wanted scene by then, that scene is loaded directly.
  void StartAt(int saved, const std::string& stars, int scene) {
    data().Write("Save.Data", R"({"level":)" + std::to_string(saved) + "}");
    data().Write("Stars.Data", stars);
    Start(0);
    Step(20);
    if (engine().ActiveSceneIndex() != scene) {
      engine().LoadScene(scene);
      Step(1);
    }
  }
  // Calls the menu directly, without the pause button, and runs a frame before the tiles are
  // inspected.
  void OpenMap() {
    world().FindOfType<PauseMenu>()->Levels();
    Step(1);
  }
  std::string Tile(int level) { return "Panels/Level Map/Content/Grid/Level " + std::to_string(level); }
  bool Locked(int level) { return Shows(Tile(level) + "/Lock"); }
  // Counts the stars shown, whichever of the three they are.
  int StarsOn(int level) {
    int lit = 0;
    for (int star = 1; star <= 3; ++star)
      lit += Shows(Tile(level) + "/Stars/Star " + std::to_string(star)) ? 1 : 0;
    return lit;
  }
};

// The number of worlds is the level count divided by ten and rounded up: 7 gives 16 / 10 = 1 and
// 30 gives 39 / 10 = 3. The loops run on to world 4 and level 31, so surplus headings and tiles
// are caught as well.
TEST_F(LevelMapTest, TheMapHasAWorldForEachTenLevelsOfTheBuildList) {
  for (int levels : {10, 20, 30, 7}) {
    SCOPED_TRACE(levels);
    WriteLevels(levels);
    StartAt(1, "{}", 1);
    OpenMap();
    int worlds = (levels + 9) / 10;
    for (int world = 1; world <= 4; ++world) {
      std::string heading = "Panels/Level Map/Content/Grid/World " + std::to_string(world);
      EXPECT_EQ(Shows(heading), world <= worlds) << world;
      if (world <= worlds) {
        EXPECT_EQ(Hud(heading + "/Label")->GetComponent<Text>()->text, "World " + std::to_string(world));
      }
    }
    for (int level = 1; level <= 31; ++level)
      EXPECT_EQ(Shows(Tile(level)), level <= levels) << level;
    // Every tile on the screen, none over another.
    Vector2 screen = engine().ScreenSize();
    std::vector<UiRect> rects;
    for (int level = 1; level <= levels; ++level) {
      UiRect r = Hud(Tile(level))->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y) << level;
      // Compares each tile with those before it, which covers every pair once. The comparisons are
      // strict, so tiles that merely share an edge don't count as overlapping.
      for (const UiRect& other : rects)
        EXPECT_FALSE(r.min.x < other.max.x && other.min.x < r.max.x && r.min.y < other.max.y && other.min.y < r.max.y)
            << level;
      rects.push_back(r);
    }
  }
}

// A level is open up to the saved one, when it has stars, or when the level before it has. With 4
// saved and 12 won, levels 1 to 4, 12 and 13 are open, while 5, 11 and 14 are locked.
TEST_F(LevelMapTest, TilesShowTheBestStarsAndLockLevelsNotReached) {
  WriteLevels(20);
  // Saved at level 4; level 12 was won once (played from the map after a first pass, say).
  StartAt(4, R"({"stars":{"1":3,"2":2,"3":1,"12":2},"chests":[]})", 4);
  OpenMap();
  struct Case {
    int level;
    int stars;
    bool locked;
  };
  for (const Case& c :
       {Case{1, 3, false}, Case{2, 2, false}, Case{3, 1, false}, Case{4, 0, false}, Case{5, 0, true}, Case{11, 0, true},
        Case{12, 2, false}, Case{13, 0, false}, Case{14, 0, true}, Case{20, 0, true}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(StarsOn(c.level), c.stars);
    EXPECT_EQ(Locked(c.level), c.locked);
  }
  TapOn(Tile(5));  // locked: nothing happens
  Step(1);
  EXPECT_EQ(engine().ActiveSceneIndex(), 4);
  EXPECT_TRUE(Shows("Panels/Level Map"));
  // Level 13 has no stars but follows a won level, so its tile works. Choosing it also moves the
  // saved level to 13, closes the map and sets time running again.
  TapOn(Tile(13));
  Step(1);
  EXPECT_EQ(engine().ActiveSceneIndex(), 13);
  EXPECT_EQ(DataManager::saveData.level, 13);
  EXPECT_FALSE(Shows("Panels/Level Map"));
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.5f);
}

// Going on from the last level wraps to level 1 and opens the map with time stopped. The save is
// back at 1, yet level 10 stays open, because its stars, not the saved level, unlock it.
TEST_F(LevelMapTest, AfterTheLastLevelTheFirstOpensWithTheMapShown) {
  WriteLevels(10);
  StartAt(10, R"({"stars":{"9":3,"10":2},"chests":[]})", 10);
  EXPECT_FALSE(Shows("Panels/Level Map"));
  level().NextLevel();
  Step(2);
  EXPECT_EQ(engine().ActiveSceneIndex(), 1);
  EXPECT_EQ(DataManager::saveData.level, 1);
  EXPECT_TRUE(Shows("Panels/Level Map"));
  EXPECT_EQ(engine().GetTime().TimeScale(), 0);
  EXPECT_FALSE(Locked(10));
  EXPECT_EQ(StarsOn(10), 2);
  // Leaving the map goes back to the pause panel, and Resume plays level 1.
  TapOn("Panels/Level Map/Content/Back");
  TapOn("Panels/Pause Panel/Window/Resume");
  Step(2);
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.5f);
  EXPECT_FALSE(Shows("Panels/Level Map"));
}

// Shows all the panels at once, so each button can be measured whatever would normally open its
// panel. Thirty levels are written because the last tile lies furthest down the grid.
TEST_F(LevelMapTest, EveryPanelAndItsButtonsStayOnTheScreenAtEveryWindowShape) {
  const char* const buttons[] = {"Success Panel/Window/Next",         "Success Panel/Window/Replay",
                                 "Fail Panel/Window/Replay",          "Panels/Chest Panel/Window/Open",
                                 "Panels/Chest Panel/Window/Close",   "Panels/Pause Panel/Window/Resume",
                                 "Panels/Pause Panel/Window/Restart", "Panels/Pause Panel/Window/Levels",
                                 "Panels/Level Map/Content/Back",     "Panels/Level Map/Content/Grid/Level 30"};
  WriteLevels(30);
  StartAt(1, "{}", 1);
  for (const char* panel : {"Success Panel", "Fail Panel", "Panels/Chest Panel", "Panels/Level Map"})
    Hud(panel)->SetActive(true);
  world().FindOfType<PauseMenu>()->Pause();
  for (Vector2 screen : {Vector2{540, 960}, Vector2{1080, 1920}, Vector2{1280, 720}, Vector2{720, 540}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    engine().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The layout needs a frame after the resize; rectangles read before it could still belong to
    // the previous shape.
    Step(1);
    for (const char* button : buttons) {
      ASSERT_TRUE(Shows(button)) << button;
      UiRect r = Hud(button)->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y)
          << button << " at (" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
    }
  }
}

}  // namespace
}  // namespace rubble::testing
