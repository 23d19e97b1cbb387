#include "launch/aim/TargetPlacement.h"

#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr int kLongestHiddenAimingPath = 10;  // points
constexpr int kLongestHiddenPath = 9;         // points; outside aiming the marker stays until the path shrinks this far

bool IsTarget(const Collider& other) {
  return other.Owner().CompareTag("Enemy") || other.Owner().CompareTag("Blocks");
}

}  // namespace

void TargetPlacement::OnStart() {
  ShowSprite(false);
}

void TargetPlacement::OnFrame() {
  const LevelManager* level = LevelManager::instance.Get();
  if (level && level->viewNum == CameraStage::Aiming) FollowPath();
  if (const LineRenderer* line = lr.Get(); line && line->PositionCount() <= kLongestHiddenPath) ShowSprite(false);
  if (const Camera* main = Camera::Main()) GetTransform().LookAt(main->GetTransform().Position(), Vector3::Up());
  if (overlapping >= 1) {
    if (GameObject* visible = sprite.Get())
      visible->GetTransform().Rotate({0, 0, turnSpd * GetEngine().GetTime().DeltaTime()}, true);
  }
}

void TargetPlacement::FollowPath() {
  const LineRenderer* line = lr.Get();
  if (!line) {
    GameObject* path = GetEngine().GetWorld().Find("Debug Line");
    lr = path ? path->GetComponent<LineRenderer>() : nullptr;
    ShowSprite(false);
    return;
  }
  int count = line->PositionCount();
  if (count <= kLongestHiddenAimingPath) {
    ShowSprite(false);
    return;
  }
  ShowSprite(true);
  pos = count;
  GetTransform().SetPosition(line->GetPosition(count - 1));
}

void TargetPlacement::ShowSprite(bool show) {
  if (GameObject* visible = sprite.Get()) visible->SetActive(show);
}

void TargetPlacement::OnTriggerEnter(Collider& other) {
  if (IsTarget(other)) ++overlapping;
}

void TargetPlacement::OnTriggerLeave(Collider& other) {
  if (IsTarget(other)) --overlapping;
}

}  // namespace rubble
