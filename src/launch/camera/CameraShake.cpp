/*
 * Jitters the target's local position around a rest position recorded on enabling, while
 * shakeDuration counts down. Other code starts a shake just by writing the public fields.
 */
#include "launch/camera/CameraShake.h"

#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void CameraShake::OnCreate() {
  if (!camTransform) camTransform = Owner();
}

void CameraShake::OnEnabled() {
  if (GameObject* target = camTransform.Get()) originalPos = target->GetTransform().LocalPosition();
}

void CameraShake::OnFrame() {
  GameObject* target = camTransform.Get();
  if (!target) return;
  Engine& engine = GetEngine();
  Transform& shaken = target->GetTransform();
  if (shakeDuration > 0) {
    // Slow-motion modes hold the view steady while the clock still runs down.
    const LevelManager* level = LevelManager::instance.Get();
    // Offsets start from originalPos, not the current position, so they don't accumulate.
    if (!level || level->timeControl == TimeControl::Normal)
      shaken.SetLocalPosition(originalPos + engine.GetRandom().InsideUnitSphere() * shakeAmount);
    shakeDuration -= engine.GetTime().DeltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0;
    // Runs on each idle frame, overriding other local moves of the target.
    shaken.SetLocalPosition(originalPos);
  }
}

}  // namespace rubble
