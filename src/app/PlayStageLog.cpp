#include "app/PlayStageLog.h"

#include <cmath>
#include <string>

#include "launch/ProjectileControls.h"
#include "launch/PullLauncherControll.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/render/Camera.h"

namespace rubble {
namespace {

// The camera eases onto the picking view: the pick is announced once the next projectile moves
// less than this many pixels in a frame, so that the position given can be tapped.
constexpr float kRestPixels = 0.5f;
// A view that never comes to rest (or shows no projectile) is announced after this many frames.
constexpr int kMostPickFrames = 300;

}  // namespace

void PlayStageLog::AfterFrame() {
  LevelManager* level = LevelManager::instance.Get();
  int scene = engine_.ActiveSceneIndex();
  if (scene != scene_) {
    scene_ = scene;
    pickAnnounced_ = ready_ = false;
    launched_ = 0;
  }
  // The splash and menus have a level manager too, but nothing to shoot.
  if (!level || scene < 1 || level->isMenu || level->levelComplete) return;
  std::string name = "Level " + std::to_string(scene);

  if (level->viewNum != CameraStage::Picking) {
    pickAnnounced_ = false;
    pickFrames_ = 0;
    pickSeenAt_.reset();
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
    Vector3 at = camera->WorldToScreenPoint(next->GetTransform().Position());
    Vector2 screen = engine_.ScreenSize();
    bool shown = at.z > 0 && at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y;
    bool resting = shown && pickSeenAt_ && Vector3::Distance(at, *pickSeenAt_) < kRestPixels;
    pickSeenAt_ = at;
    if (!resting) return;
    // In the pixels of --input scripts (y upward), for whoever drives the game from outside.
    line += ", " + next->Name() + " at " + std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y));
  }
  pickAnnounced_ = true;
  engine_.GetLog().Info(line);
}

GameObject* PlayStageLog::NextProjectile() const {
  for (GameObject* object : engine_.GetWorld().FindAllWithTag("Projectile")) {
    auto* projectile = object->GetComponent<ProjectileControls>();
    if (projectile && !projectile->launched) return object;
  }
  return nullptr;
}

}  // namespace rubble
