// The one-line hint a level shows about what it brings in that is new.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/GameTypes.h"
#include "game/ServicesScene.h"
#include "level/LevelManager.h"
#include "level/hud/HudTypes.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr int kIntro = 1;
constexpr int kPicking = 2;
constexpr int kAiming = 3;
constexpr int kLaunched = 4;

/// A level scene carrying the game's hint template with this text.
std::string LevelWithHint(const std::string& text) {
  nlohmann::json scene = nlohmann::json::parse(LevelScene(1, 1));
  scene["objects"].push_back(
      {{"template", "templates/ui/tutorial-hint.json"},
       {"overrides", {{{"path", "Hint/Label"}, {"component", "Text"}, {"fields", {{"text", text}}}}}}});
  return scene.dump();
}

class LevelHintTest : public SceneFixture {
 protected:
  LevelHintTest() {
    ResetGameRun();
    CopyGameTemplates();
    WriteScenes({kSplashScene, LevelWithHint("Glass breaks"), LevelWithHint("Bombs blow up")});
  }
  ~LevelHintTest() override { ResetGameRun(); }

  /// Opens scene `index` with the level's own rules switched off, so that the test alone sets the
  /// camera stage.
  void Open(int index, bool fresh) {
    if (fresh) {
      Start(index);
    } else {
      engine().LoadScene(index);
      Frame();
    }
    LevelManager::instance->SetEnabled(false);
    Frame();
  }
  void View(int stage) {
    LevelManager::instance->viewNum = stage;
    Frame();
  }
  void Frame() { engine().RunFrame(1.0 / 60.0, {}); }
  bool Shown() {
    Transform* hint = world().Find("Tutorial")->GetTransform().Find("Hint");
    return hint && hint->Owner().ActiveInHierarchy();
  }
};

TEST_F(LevelHintTest, ShowsWhileTheLevelWaitsForItsFirstShotAndNeverAgainInTheRun) {
  Open(1, true);
  const struct {
    int stage;
    bool shown;
  } stages[] = {{kIntro, false},  {kPicking, true},   {kAiming, true},
                {kPicking, true}, {kLaunched, false}, {kPicking, false}};
  for (const auto& s : stages) {
    View(s.stage);
    EXPECT_EQ(Shown(), s.shown) << "stage " << s.stage;
  }
  // A replay of the level keeps quiet; a level not shot in yet still has its say.
  Open(1, false);
  View(kPicking);
  EXPECT_FALSE(Shown());
  Open(2, false);
  View(kPicking);
  EXPECT_TRUE(Shown());
  // A fresh start of the app brings the first one back.
  ResetGameRun();
  Open(1, false);
  View(kPicking);
  EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace rubble::testing
