#include "targets/blocks/ScatterControl.h"

#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// The sideways kick grows with how far right of the world's centre line a piece is.
constexpr float kSidewaysPerUnit = 50;
constexpr float kLowestLift = -25;
constexpr float kHighestLift = 50;
// Left on the level's reset countdown so that the view goes back to picking 3.5 s after the release.
constexpr float kResetAfterRelease = 4;

}  // namespace

void ScatterControl::OnStart() {
  rb = Owner().GetComponent<Rigidbody>();
}

void ScatterControl::OnFrame() {
  if (ProjectileControls* projectile = Owner().GetComponent<ProjectileControls>()) launched = projectile->launched;
  if (launched) releaseTimer -= GetEngine().GetTime().DeltaTime();
  if (releaseTimer < 0) Release();
}

void ScatterControl::Release() {
  Engine& engine = GetEngine();
  for (const Ref<Rigidbody>& ref : pieces) {
    Rigidbody* piece = ref.Get();
    if (!piece) continue;
    Transform& place = piece->GetTransform();
    place.SetParent(nullptr, true);
    piece->isKinematic = false;
    float lift = engine.GetRandom().Range(kLowestLift, kHighestLift);
    piece->AddForce({kSidewaysPerUnit * place.Position().x, lift, 0}, ForceMode::Impulse);
    if (Collider* collider = piece->Owner().GetComponent<Collider>()) collider->SetEnabled(true);
  }
  if (LevelManager* level = LevelManager::instance.Get()) level->resetAnim = kResetAfterRelease;
  engine.GetWorld().Destroy(Owner());
}

}  // namespace rubble
