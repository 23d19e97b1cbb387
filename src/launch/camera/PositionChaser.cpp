/*
 * Follows the midpoint of the first two entries in obj, in world space, after the frame's other
 * updates, and reports a fall through the shared level state.
 */
#include "launch/camera/PositionChaser.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"

namespace rubble {
namespace {

constexpr float kFallenHeight = -20;

}  // namespace

void PositionChaser::OnLateFrame() {
  if (obj.size() < 2) return;
  GameObject* a = obj[0].Get();
  GameObject* b = obj[1].Get();
  if (!a || !b) return;
  Vector3 mid = (a->GetTransform().Position() + b->GetTransform().Position()) * 0.5f;
  // Centres on world x = 0, not the parent's.
  if (lockX) mid.x = 0;
  GetTransform().SetPosition(mid);
  if (GetTransform().Position().y < kFallenHeight) {
    if (LevelManager* level = LevelManager::instance.Get()) {
      level->levelComplete = true;
      level->levelFailed = true;
    }
  }
}

}  // namespace rubble
