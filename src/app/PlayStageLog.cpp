#include "app/PlayStageLog.h"

#include <cmath>
#include <string>

#include "app/PickView.h"
#include "launch/ProjectileControls.h"
#include "launch/PullLauncherControll.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace rubble {
namespace {

// The pick is announced once the camera has eased onto the picking view, so that the position given
// can be tapped. A view that never comes to rest (or shows no projectile) is announced after this many frames.
constexpr int kMostPickFrames = 300;

struct PanelMoment {
  const char* shown;
  const char* button;
  const char* says;
};

// Paths below the HUD's root. The chest's reward shows in place of its Open button.
constexpr PanelMoment kPanelMoments[] = {
    {"Success Panel", "Success Panel/Window/Next", "the success panel shows, Next"},
    {"Fail Panel", "Fail Panel/Window/Replay", "the failure panel shows, Replay"},
    {"Panels/Chest Panel/Window/Open", "Panels/Chest Panel/Window/Open", "the reward chest shows, Open"},
    {"Panels/Chest Panel/Window/Reward", "Panels/Chest Panel/Window/Reward/Continue",
     "the chest's reward shows, Continue"},
    {"Panels/Pause Panel", "Panels/Pause Panel/Window/Resume", "the pause panel shows, Resume"},
    {"Panels/Level Map", "Panels/Level Map/Content/Back", "the level map shows, Back"},
};

/// Where a UI element's middle is, in the pixels of --input scripts (y upward).
std::string PlaceOf(const GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return "";
  Vector2 centre = rect->ScreenRect().Center();
  return " at " + std::to_string(std::lround(centre.x)) + "," + std::to_string(std::lround(centre.y));
}

}  // namespace

void PlayStageLog::AfterFrame() {
  LevelManager* level = LevelManager::instance.Get();
  int scene = engine_.ActiveSceneIndex();
  if (scene != scene_) {
    scene_ = scene;
    pickAnnounced_ = ready_ = false;
    launched_ = 0;
    panelsShown_.reset();
  }
  if (scene >= 1) WatchPanels("Level " + std::to_string(scene));
  // The splash and menus have a level manager too, but nothing to shoot.
  if (!level || scene < 1 || level->isMenu || level->levelComplete) return;
  std::string name = "Level " + std::to_string(scene);

  if (level->viewNum != CameraStage::Picking) {
    pickAnnounced_ = false;
    pickFrames_ = 0;
    pickView_.Reset();
  } else if (!pickAnnounced_) {
    WatchPick(*level);
  }

  auto* launcher = engine_.GetWorld().FindOfType<PullLauncherControll>();
  bool ready = launcher && launcher->readyToLaunch;
  if (ready && !ready_) {
    engine_.GetLog().Info(name + ": the launcher is ready, pull it down and let go (shot " +
                          std::to_string(level->objNum + 1) + " of " + std::to_string(level->objCount) + ")");
  }
  ready_ = ready;

  if (level->objNum > launched_) {
    engine_.GetLog().Info(name + ": shot " + std::to_string(level->objNum) + " of " + std::to_string(level->objCount) +
                          " launched");
  }
  launched_ = level->objNum;
}

void PlayStageLog::WatchPick(const LevelManager& level) {
  std::string line = "Level " + std::to_string(scene_) +
                     " waits for a pick: " + std::to_string(level.objCount - level.objNum) + " of " +
                     std::to_string(level.objCount) + " projectiles left";
  GameObject* next = NextProjectile();
  Camera* camera = Camera::Main();
  ++pickFrames_;
  if (next && camera && pickFrames_ < kMostPickFrames) {
    std::optional<Vector3> at = ShownOnScreen(*camera, *next, engine_.ScreenSize());
    if (!pickView_.Settled(at)) return;
    // In the pixels of --input scripts (y upward), for whoever drives the game from outside.
    line +=
        ", " + next->Name() + " at " + std::to_string(std::lround(at->x)) + "," + std::to_string(std::lround(at->y));
  }
  pickAnnounced_ = true;
  engine_.GetLog().Info(line);
}

void PlayStageLog::WatchPanels(const std::string& name) {
  GameObject* hud = engine_.GetWorld().Find("HUD");
  if (!hud) return;
  auto find = [&](const char* path) -> GameObject* {
    Transform* found = hud->GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
  };
  for (size_t i = 0; i < std::size(kPanelMoments); ++i) {
    const PanelMoment& moment = kPanelMoments[i];
    GameObject* panel = find(moment.shown);
    bool shown = panel && panel->ActiveInHierarchy();
    if (shown && !panelsShown_[i]) {
      GameObject* button = find(moment.button);
      engine_.GetLog().Info(name + ": " + moment.says + (button ? PlaceOf(*button) : ""));
    }
    panelsShown_[i] = shown;
  }
}

GameObject* PlayStageLog::NextProjectile() const {
  for (GameObject* object : engine_.GetWorld().FindAllWithTag("Projectile")) {
    auto* projectile = object->GetComponent<ProjectileControls>();
    if (projectile && !projectile->launched) return object;
  }
  return nullptr;
}

}  // namespace rubble
