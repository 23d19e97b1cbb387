// The hints of levels 1 and 2 on the game's own hint templates, the finger overlay, the pointer
// check over the UI and the stored gamer tag.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/ServicesScene.h"
#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "level/hud/HudTypes.h"
#include "level/hud/LevelEndHUD.h"
#include "level/hud/LevelProgressMeter.h"
#include "level/hud/UICoin.h"
#include "level/hud/UILevelScore.h"
#include "level/hud/WorldProgress.h"
#include "level/tutorial/FingerPressManager.h"
#include "level/tutorial/GameManager.h"
#include "level/tutorial/PickHintFinger.h"
#include "level/tutorial/TutorialControl.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiOrder.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr int kPicking = 2;
constexpr int kAiming = 3;
constexpr int kLaunched = 4;
constexpr Vector2 kPress{500, 800};

/// A level scene with one projectile, one enemy and these templates on it.
std::string LevelWith(const std::vector<std::string>& templates) {
  nlohmann::json scene = nlohmann::json::parse(LevelScene(1, 1));
  for (const std::string& t : templates)
    scene["objects"].push_back({{"template", t}});
  return scene.dump();
}

const std::string kHints1 = "templates/ui/tutorial-level1.json";
const std::string kHints2 = "templates/ui/tutorial-level2.json";
const std::string kHud = "templates/ui/hud.json";

class TutorialTest : public SceneFixture {
 protected:
  TutorialTest() {
    ResetGameRun();
    CopyGameTemplates();
    // Scenes 1 and 2 are the levels with hints; 3 and 4 carry the same hints but are other levels.
    WriteScenes(
        {kSplashScene, LevelWith({kHints1, kHud}), LevelWith({kHints2}), LevelWith({kHints1}), LevelWith({kHints2})});
  }
  ~TutorialTest() override { ResetGameRun(); }

  /// Opens scene `index` with the level's own rules switched off, so that the test alone sets the
  /// camera stage.
  void Open(int index) {
    Start(index);
    LevelManager::instance->SetEnabled(false);
    Frame();
  }
  /// Loads scene `index` the way a replay does, within the same run.
  void Reload(int index) {
    engine().LoadScene(index);
    Frame();
    LevelManager::instance->SetEnabled(false);
    Frame();
  }
  void View(int stage) {
    LevelManager::instance->viewNum = stage;
    Frame();
  }
  void Frame(std::vector<TouchReport> touches = {}) { engine().RunFrame(1.0 / 60.0, touches); }
  void Press(Vector2 at) { Frame({{0, TouchPhase::Began, at}}); }
  void MoveTo(Vector2 at) { Frame({{0, TouchPhase::Moved, at}}); }
  void Release(Vector2 at) { Frame({{0, TouchPhase::Ended, at}}); }

  /// An object of the root `root` by its path below it, active or not.
  GameObject& Find(const std::string& root, const std::string& path) {
    GameObject* r = world().Find(root);
    EXPECT_NE(r, nullptr) << root;
    Transform* t = r->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->Owner();
  }
  bool Shown(const std::string& path) { return Find("Tutorial", path).ActiveInHierarchy(); }
};

TEST_F(TutorialTest, Level1ShowsThePickHintAtThePickingStageAndThePullHintOncePicked) {
  Open(1);
  View(1);
  EXPECT_FALSE(Shown("Pick Hint"));
  EXPECT_FALSE(Shown("Pull Hint/Hint"));
  View(kPicking);
  EXPECT_TRUE(Shown("Pick Hint"));
  EXPECT_FALSE(Shown("Pull Hint/Hint"));
  EXPECT_TRUE(TutorialControl::shown1);  // done from the moment it shows
  View(kAiming);
  EXPECT_FALSE(Shown("Pick Hint"));
  EXPECT_TRUE(Shown("Pull Hint/Hint"));
  EXPECT_FALSE(TutorialControl::shown1b);
}

TEST_F(TutorialTest, OnlyTheRightDragOfMoreThanTwentyPixelsEndsAHint) {
  struct Case {
    int level;
    Vector2 drag;  // from the press, y up
    bool done;
  };
  const Case cases[] = {
      {1, {0, -20}, false}, {1, {0, -21}, true}, {1, {0, 50}, false},  {1, {100, 0}, false},  {2, {21, 0}, true},
      {2, {-21, 0}, true},  {2, {20, 0}, false}, {2, {-20, 0}, false}, {2, {0, -100}, false}, {2, {0, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " drag " << c.drag.x << ", " << c.drag.y);
    ResetGameRun();
    Open(c.level);
    const std::string group = c.level == 1 ? "Pull Hint" : "Aim Hint";
    View(kPicking);
    Press(kPress);  // the tap that picks a projectile
    View(kAiming);
    ASSERT_TRUE(Shown(group + "/Hint"));
    MoveTo(kPress + c.drag);
    EXPECT_EQ(Find("Tutorial", group).ActiveSelf(), !c.done);
    EXPECT_EQ(c.level == 1 ? TutorialControl::shown1b : TutorialControl::shown2, c.done);
    EXPECT_EQ(Find("Tutorial", "").GetComponent<TutorialControl>()->mouseCurr, kPress + c.drag);
    Release(kPress + c.drag);
  }
}

TEST_F(TutorialTest, LaunchingWithoutTheGestureEndsTheHintForTheRestOfTheRun) {
  struct Case {
    int level;
    const char* group;
    bool* done;
  };
  for (const Case c :
       {Case{1, "Pull Hint", &TutorialControl::shown1b}, Case{2, "Aim Hint", &TutorialControl::shown2}}) {
    SCOPED_TRACE(c.level);
    ResetGameRun();
    Open(c.level);
    View(kPicking);
    View(kAiming);
    ASSERT_TRUE(Shown(std::string(c.group) + "/Hint"));
    View(kLaunched);
    EXPECT_FALSE(Find("Tutorial", c.group).ActiveSelf());
    EXPECT_TRUE(*c.done);
    // A replay of the level in the same run shows none of its hints again.
    Reload(c.level);
    View(kPicking);
    View(kAiming);
    EXPECT_FALSE(Shown(std::string(c.group) + "/Hint"));
    if (c.level == 1) {
      EXPECT_FALSE(Shown("Pick Hint"));
    }
  }
  // A fresh start of the app brings them back.
  ResetGameRun();
  Reload(1);
  View(kPicking);
  EXPECT_TRUE(Shown("Pick Hint"));
}

TEST_F(TutorialTest, OtherLevelsShowNoHintEvenWithTheReferencesSet) {
  for (int scene : {3, 4}) {
    SCOPED_TRACE(scene);
    Open(scene);
    const std::string hint = scene == 3 ? "Pull Hint/Hint" : "Aim Hint/Hint";
    for (int stage : {kPicking, kAiming}) {
      View(stage);
      Press(kPress);
      MoveTo(kPress + Vector2{100, -100});
      Release(kPress + Vector2{100, -100});
      EXPECT_FALSE(Shown(hint));
      if (scene == 3) {
        EXPECT_FALSE(Shown("Pick Hint"));
      }
    }
    View(kLaunched);
    EXPECT_TRUE(Shown(hint.substr(0, hint.find('/'))));
    EXPECT_FALSE(TutorialControl::shown1 || TutorialControl::shown1b || TutorialControl::shown2);
  }
}

TEST_F(TutorialTest, FingerOverlayFollowsThePointerWhilePressedAtEveryScreenSize) {
  auto shown = [&](const char* path) { return Find("HUD", path).ActiveInHierarchy(); };
  auto tip = [&] {
    const RectTransform& rect = *Find("HUD", "Finger/Pointer").GetComponent<RectTransform>();
    UiRect r = rect.ScreenRect();
    return r.min + Vector2{r.Size().x * rect.pivot.x, r.Size().y * rect.pivot.y};
  };
  struct Step {
    TouchPhase phase;
    Vector2 at;
    bool held;
    Vector2 tip;
  };
  const Step steps[] = {
      {TouchPhase::Began, {300, 400}, true, {300, 400}},
      {TouchPhase::Moved, {350, 420}, true, {350, 420}},
      {TouchPhase::Ended, {360, 430}, false, {350, 420}},  // lifted: it stays where it was last held
  };
  // The canvas is laid out for 1080 pixels across: a smaller window scales it down, and a
  // landscape window draws the game in a portrait strip of its own.
  for (Vector2 screen : {Vector2{1080, 1920}, Vector2{540, 960}, Vector2{405, 720}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    Open(1);
    engine().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_TRUE(shown("Finger/Pointer/Up"));
    EXPECT_FALSE(shown("Finger/Pointer/Down"));
    for (const Step& s : steps) {
      Frame({{0, s.phase, s.at}});
      EXPECT_EQ(shown("Finger/Pointer/Down"), s.held);
      EXPECT_EQ(shown("Finger/Pointer/Up"), !s.held);
      EXPECT_NEAR(tip().x, s.tip.x, 1e-3);
      EXPECT_NEAR(tip().y, s.tip.y, 1e-3);
    }
  }
}

TEST_F(TutorialTest, ThePickHintsFingerPointsAtTheWaitingProjectileNearestTheMiddle) {
  // Seen from a camera at the origin looking along z: one projectile launched and one behind the
  // camera, either nearer the middle than the two that wait in sight.
  nlohmann::json scene = nlohmann::json::parse(LevelWith({kHints1}));
  scene["objects"].push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}});
  auto projectile = [&](const std::string& name, std::vector<float> position, bool launched) {
    scene["objects"].push_back(
        {{"name", name},
         {"tag", "Projectile"},
         {"position", position},
         {"components", {{{"type", "ProjectileControls"}, {"fields", {{"launched", launched}}}}}}});
  };
  projectile("Left", {-3, 0, 10}, false);
  projectile("Right", {1, -1, 10}, false);
  projectile("Flown", {0, 0, 10}, true);
  projectile("Behind", {0, 0, -10}, false);
  WriteScenes({kSplashScene, scene.dump()});
  auto tip = [&] {
    const RectTransform& rect = *Find("Tutorial", "Pick Hint/Finger").GetComponent<RectTransform>();
    UiRect r = rect.ScreenRect();
    return r.min + Vector2{r.Size().x * rect.pivot.x, r.Size().y * rect.pivot.y};
  };
  for (Vector2 screen : {Vector2{1080, 1920}, Vector2{540, 960}, Vector2{405, 720}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    ResetGameRun();
    Open(1);
    engine().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    View(kPicking);
    ASSERT_TRUE(Shown("Pick Hint"));
    for (const char* waiting : {"Right", "Left"}) {
      GameObject* target = world().Find(waiting);
      ASSERT_NE(target, nullptr);
      const Vector3 shown = Camera::Main()->WorldToScreenPoint(target->GetTransform().Position());
      EXPECT_NEAR(tip().x, shown.x, 1e-2) << waiting;
      EXPECT_NEAR(tip().y, shown.y, 1e-2) << waiting;
      // Once picked, the finger goes on to the next one.
      target->GetComponent<ProjectileControls>()->picked = true;
      Frame();
    }
  }
}

TEST_F(TutorialTest, AFingerLeftOnTheScreenDrawsUnderEveryPanel) {
  Open(1);
  // Lifted where the end panel's buttons come up: the finger stays there, under the panel.
  Press({540, 700});
  Release({540, 700});
  const Graphic* finger = Find("HUD", "Finger/Pointer/Up").GetComponent<Image>();
  for (const char* panel : {"Success Panel", "Fail Panel", "Panels/Pause Panel", "Panels/Level Map"}) {
    SCOPED_TRACE(panel);
    GameObject& shownPanel = Find("HUD", panel);
    shownPanel.SetActive(true);
    Frame();
    std::vector<Graphic*> order = GraphicsInDrawOrder(world());
    auto at = [&](const Graphic* g) { return std::find(order.begin(), order.end(), g) - order.begin(); };
    ASSERT_LT(at(finger), static_cast<long>(order.size()));
    int below = 0;
    for (const Graphic* g : order) {
      for (const Transform* t = &g->GetTransform(); t; t = t->Parent()) {
        if (t != &shownPanel.GetTransform()) continue;
        EXPECT_LT(at(finger), at(g)) << g->Owner().Name();
        ++below;
        break;
      }
    }
    EXPECT_GT(below, 0);
    shownPanel.SetActive(false);
  }
}

TEST_F(TutorialTest, PointerIsOverTheUiOnlyOverAnElementThatRaycastsHit) {
  Open(1);
  // The displays, the hints and the finger overlay let the pointer through.
  Press({540, 1000});
  EXPECT_FALSE(GameManager::IsPointerOverUIElement());
  Find("HUD", "Fail Panel").SetActive(true);
  MoveTo({540, 960});
  EXPECT_TRUE(GameManager::IsPointerOverUIElement());
}

TEST_F(TutorialTest, GamerTagReadsPlayerUntilOneIsStored) {
  Open(1);
  FingerPressManager& overlay = *Find("HUD", "Finger").GetComponent<FingerPressManager>();
  EXPECT_EQ(overlay.playerGamerTag(), "Player");
  overlay.playerGamerTag("Captain Crumble");
  EXPECT_EQ(overlay.playerGamerTag(), "Captain Crumble");
  EXPECT_EQ(engine().GetPreferences().GetString("GamerTag"), "Captain Crumble");
}

}  // namespace
}  // namespace rubble::testing
