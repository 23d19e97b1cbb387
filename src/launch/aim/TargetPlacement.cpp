#include "launch/aim/TargetPlacement.h"

#include <cmath>

#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr int kLongestHiddenAimingPath = 10;  // points
constexpr int kLongestHiddenPath = 9;         // points; outside aiming the marker stays until the path shrinks this far
/// How far the marker floats off the surface it lies on, so that the surface does not show through.
constexpr float kSurfaceLift = 0.04f;
/// How far past the path's last point the surface under it is looked for: the last point is where
/// the path met it, and a ray that starts on a surface may miss it.
constexpr float kSurfaceReach = 0.25f;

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
  Face();
  overlapping = CountOverlappedTargets();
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
  surfaceNormal_ = SurfaceAtEnd(*line);
  Vector3 end = line->GetPosition(count - 1);
  GetTransform().SetPosition(surfaceNormal_ ? end + *surfaceNormal_ * kSurfaceLift : end);
}

std::optional<Vector3> TargetPlacement::SurfaceAtEnd(const LineRenderer& line) const {
  const int count = line.PositionCount();
  if (count < 2) return std::nullopt;
  const Vector3 from = line.GetPosition(count - 2);
  const Vector3 step = line.GetPosition(count - 1) - from;
  const float length = step.Magnitude();
  if (length <= 0) return std::nullopt;
  RaycastHit hit;
  // A query, not a body: looking wakes nothing that sleeps there.
  if (!GetEngine().GetPhysics().Raycast(from, step / length, hit, length + kSurfaceReach)) return std::nullopt;
  return hit.normal;
}

void TargetPlacement::Face() {
  Transform& t = GetTransform();
  if (surfaceNormal_) {
    // Any up that is not along the normal will do: the visible part is round.
    const Vector3 up = std::abs(surfaceNormal_->y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    t.SetRotation(Quaternion::LookRotation(*surfaceNormal_, up));
  } else if (const Camera* main = Camera::Main()) {
    t.LookAt(main->GetTransform().Position(), Vector3::Up());
  }
}

void TargetPlacement::ShowSprite(bool show) {
  if (GameObject* visible = sprite.Get()) visible->SetActive(show);
}

int TargetPlacement::CountOverlappedTargets() const {
  // A hidden marker spins no one sees: the query is only worth its cost while it shows.
  const GameObject* visible = sprite.Get();
  if (!visible || !visible->ActiveSelf()) return 0;
  int count = 0;
  for (const Collider* other : GetEngine().GetPhysics().OverlapSphere(GetTransform().Position(), radius)) {
    if (IsTarget(*other)) ++count;
  }
  return count;
}

}  // namespace rubble
