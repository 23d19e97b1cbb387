/*
 * Moves the camera in its parent's space according to how far the launcher has travelled from its
 * starting z. OnStart records both rest positions, and OnLateFrame picks the aiming offset or the
 * rest position as the goal for camPosition.
 */
#include "launch/camera/CameraMoveLeftRight.h"

#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kEaseSpeed = 2;

}  // namespace

void CameraMoveLeftRight::OnStart() {
  target = GetEngine().GetWorld().Find("Launcher");
  if (GameObject* launcher = target.Get()) zStart = launcher->GetTransform().LocalPosition().z;
  startPos = GetTransform().LocalPosition();
}

void CameraMoveLeftRight::OnLateFrame() {
  Vector3 own = GetTransform().LocalPosition();
  // Goal and current x are equal in both branches, so the easing leaves x alone.
  startPos.x = own.x;
  if (GameObject* launcher = target.Get()) diff = launcher->GetTransform().LocalPosition().z - zStart;
  const LevelManager* level = LevelManager::instance.Get();
  if (level && level->viewNum == CameraStage::Aiming) {
    // With the default factors, a diff of -2 gives y = 2 and z = -7.
    camPosition({own.x, -diff * yPos, diff * zPos}, kEaseSpeed);
  } else {
    camPosition(startPos, kEaseSpeed);
  }
}

void CameraMoveLeftRight::camPosition(Vector3 to, float speed) {
  Transform& own = GetTransform();
  own.SetLocalPosition(Vector3::Lerp(own.LocalPosition(), to, GetEngine().GetTime().DeltaTime() * speed));
}

}  // namespace rubble
