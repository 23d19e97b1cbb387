#include "targets/blocks/Bomb_Control.h"

#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "targets/blocks/BlockControl.h"

namespace rubble {
namespace {

constexpr float kWearPerUnit = 5;
// Left on the level's reset countdown so that the view goes back to picking 1.5 s after the blast.
constexpr float kResetAfterBlast = 2;

}  // namespace

void Bomb_Control::OnStart() {
  if (timer > 0) timed = true;
}

void Bomb_Control::OnContactBegin(const Contact& contact) {
  if (contact.relativeVelocity.Magnitude() > collForceNeeded) {
    startTimer = true;
    if (!timed) explode = true;
  }
}

void Bomb_Control::OnFrame() {
  if (timed) {
    if (startTimer) timer -= GetEngine().GetTime().DeltaTime();
    if (timer < 0) explode = true;
  }
  if (explode) Explode();
}

void Bomb_Control::Explode() {
  Engine& engine = GetEngine();
  Vector3 centre = GetTransform().Position();
  if (GameObject* effect = expPrefab.Get()) {
    engine.Instantiate(*effect, centre, Quaternion::Identity())
        .GetTransform()
        .SetLocalScale(Vector3::One() * partScale);
  }
  for (Collider* collider : engine.GetPhysics().OverlapSphere(centre, radius)) {
    GameObject& object = collider->Owner();
    Rigidbody* body = object.GetComponent<Rigidbody>();
    if (!body) continue;
    body->AddExplosionForce(power, centre, radius, upForce);
    if (object.CompareTag("Blocks")) {
      if (BlockControl* block = object.GetComponent<BlockControl>()) {
        block->life -= kWearPerUnit * Vector3::Distance(body->GetTransform().Position(), centre);
      }
    }
  }
  engine.GetHaptics().Play(HapticKind::HeavyImpact);
  if (ProjectileControls* projectile = Owner().GetComponent<ProjectileControls>()) {
    projectile->picked = false;
    if (LevelManager* level = LevelManager::instance.Get()) level->resetAnim = kResetAfterBlast;
    projectile->done = true;
  }
  engine.GetWorld().Destroy(Owner());
}

}  // namespace rubble
