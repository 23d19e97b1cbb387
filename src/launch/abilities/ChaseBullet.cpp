#include "launch/abilities/ChaseBullet.h"

#include "launch/LaunchControls.h"
#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kChaseRate = 3;  // fraction of the way covered per second of game time
constexpr float kHoldAfterStop = 1.25f;
constexpr int kLastShotStage = 5;
constexpr int kPickingStage = 2;
constexpr int kLastShotSlowMotion = 1;
constexpr int kNormalTime = 0;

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
      go = started = true;
      level->viewNum = kLastShotStage;
    }
    if (go) {
      Transform& own = GetTransform();
      own.SetLocalPosition(Vector3::Lerp(own.LocalPosition(), followed->GetTransform().Position(),
                                         engine.GetTime().DeltaTime() * kChaseRate));
      level->timeControl = kLastShotSlowMotion;
    }
  }
  if (startTimer) timer += engine.GetTime().UnscaledDeltaTime();
  if (timer > kHoldAfterStop && level) {
    level->viewNum = kPickingStage;
    level->timeControl = kNormalTime;
  }
}

void ChaseBullet::OnTriggerEnter(Collider& other) {
  if (!go) return;
  const GameObject& hit = other.Owner();
  if (!hit.CompareTag("Enemy") && !hit.CompareTag("Blocks")) return;
  go = false;
  startTimer = true;
}

}  // namespace rubble
