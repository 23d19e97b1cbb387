/*
 * Keeps a marker above its parent object. OnStart records the parent, its flags and the lower end
 * of the bob; each frame then places the arrow at the current `offset`, moves `offset` for the
 * next frame and decides visibility. Turning to the camera waits for the late pass, once the
 * position is set.
 */
#include "launch/aim/SelectionArrow.h"

#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kBobSpeed = 2;     // units per second of game time
constexpr float kStartSpread = 2;  // random extra start height, so arrows do not bob in step

}  // namespace

void SelectionArrow::OnStart() {
  cam = Camera::Main();
  startOffset = offset;
  // The lower turning point is saved first, so the random start does not shift it: an offset of 2
  // starts between 2 and 4, then bobs between about 2 and 3.25.
  offset = GetEngine().GetRandom().Range(offset, offset + kStartSpread);
  if (Transform* up = GetTransform().Parent()) {
    parent = up->Owner();
    pc = up->Owner().GetComponent<ProjectileControls>();
  }
  SetGlobalScale(GetTransform(), scale);
}

void SelectionArrow::OnFrame() {
  PlaceOverParent();
  Bob(GetEngine().GetTime().DeltaTime());
  if (auto* renderer = Owner().GetComponent<MeshRenderer>()) renderer->SetEnabled(ShouldShow());
}

void SelectionArrow::OnLateFrame() {
  if (Camera* main = cam.Get()) GetTransform().LookAt(main->GetTransform().Position(), Vector3::Up());
}

void SelectionArrow::SetGlobalScale(Transform& transform, Vector3 globalScale) {
  // With its own scale at one, the world scale is the parents' alone: under a parent scaled by 2,
  // a wanted 1 becomes 0.5. This needs a non-zero parent scale on each axis.
  transform.SetLocalScale(Vector3::One());
  Vector3 world = transform.LossyScale();
  transform.SetLocalScale({globalScale.x / world.x, globalScale.y / world.y, globalScale.z / world.z});
}

void SelectionArrow::PlaceOverParent() {
  GameObject* projectile = parent.Get();
  if (!projectile) return;
  const Collider* collider = projectile->GetComponent<Collider>();
  Vector3 centre = collider ? collider->bounds().center : projectile->GetTransform().Position();
  GetTransform().SetPosition(centre + Vector3{0, offset, 0});
}

void SelectionArrow::Bob(float dt) {
  float step = kBobSpeed * dt;
  if (down) {
    offset -= step;
    if (offset < startOffset) down = false;
  } else {
    offset += step;
    if (offset > startOffset + movAmount) down = true;
  }
}

bool SelectionArrow::ShouldShow() const {
  const LevelManager* level = LevelManager::instance.Get();
  if (!level || level->viewNum != CameraStage::Picking || level->levelComplete) return false;
  const ProjectileControls* flags = pc.Get();
  // A parent without ProjectileControls counts as still waiting.
  return !flags || (!flags->picked && !flags->launched);
}

}  // namespace rubble
