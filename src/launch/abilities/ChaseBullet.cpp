/*
 * Follows one projectile through the level's final shot by passing control between flags. OnFrame
 * finds the target and sets `go` once it is launched, OnTriggerEnter swaps `go` for `startTimer`,
 * and OnFrame then counts out the hold. Stage and time control go to the shared LevelManager,
 * without which no chase begins.
 */
#include "launch/abilities/ChaseBullet.h"

#include "launch/LaunchControls.h"
#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kChaseRate = 3;  // fraction of the way covered per second of game time
constexpr float kHoldAfterStop = 1.25f;

}  // namespace

void ChaseBullet::OnStart() {
  lc = GetEngine().GetWorld().FindOfType<LaunchControls>();
}

void ChaseBullet::OnFrame() {
  Engine& engine = GetEngine();
  if (!target) {
    if (const LaunchControls* launch = lc.Get(); launch && launch->pickedObj) target = launch->pickedObj;
  }
  LevelManager* level = LevelManager::instance.Get();
  GameObject* followed = target.Get();
  if (level && followed && level->objNum == level->objCount) {
    const ProjectileControls* projectile = followed->GetComponent<ProjectileControls>();
    if (projectile && projectile->launched && !started) {
      // `started` stays set after `go` clears, so the chase cannot begin a second time.
      go = started = true;
      level->viewNum = CameraStage::LastShot;
    }
    if (go) {
      Transform& own = GetTransform();
      own.SetLocalPosition(Vector3::Lerp(own.LocalPosition(), followed->GetTransform().Position(),
                                         engine.GetTime().DeltaTime() * kChaseRate));
      level->timeControl = TimeControl::LastShotSlowMotion;
    }
  }
  // Real time, since slow motion stays in force until the hold ends.
  if (startTimer) timer += engine.GetTime().UnscaledDeltaTime();
  if (timer > kHoldAfterStop && level) {
    level->viewNum = CameraStage::Picking;
    level->timeControl = TimeControl::Normal;
  }
}

void ChaseBullet::OnTriggerEnter(Collider& other) {
  // Touches before the chase, or after its first hit, leave the timer alone.
  if (!go) return;
  const GameObject& hit = other.Owner();
  if (!hit.CompareTag("Enemy") && !hit.CompareTag("Blocks")) return;
  go = false;
  startTimer = true;
}

}  // namespace rubble
