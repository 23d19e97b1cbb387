/*
 * Runs a bomb from contact to blast. A contact only sets flags: it starts the fuse of a timed
 * bomb, or marks an untimed one to explode. The frame update then burns the fuse, blinks the
 * highlight and calls Explode, so the blast happens there and not inside the contact hook. Explode
 * pushes and wears what is in reach, and destroys its owner as the last step.
 */
#include "targets/blocks/Bomb_Control.h"

#include <algorithm>

#include "feedback/SoundManager.h"
#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "targets/blocks/BlockControl.h"

namespace rubble {
namespace {

constexpr float kWearPerUnit = 5;
// Left on the level's reset countdown so that the view goes back to picking 1.5 s after the blast.
constexpr float kResetAfterBlast = 2;
/// A blink lasts this share of the fuse left, down to the shortest a player still sees as a blink.
constexpr float kBlinkShare = 0.25f, kShortestBlink = 0.1f;
/// The highlight's strength lit and dark.
constexpr float kBlinkLit = 1, kBlinkDark = 0.1f;

}  // namespace

void Bomb_Control::OnStart() {
  // Decided once from the starting fuse: `timer` later runs down below 0 and could no longer tell
  // a timed bomb from an untimed one.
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
    const float dt = GetEngine().GetTime().DeltaTime();
    if (startTimer) {
      timer -= dt;
      Blink(dt);
    }
    // A fuse that lands on exactly 0 lasts until a later frame takes it below 0.
    if (timer < 0) explode = true;
  }
  if (explode) Explode();
}

void Bomb_Control::Blink(float dt) {
  MeshRenderer* renderer = Owner().GetComponent<MeshRenderer>();
  if (!renderer) return;
  // With 2 s left a blink lasts 0.5 s; from 0.4 s left downwards it stays at 0.1 s.
  const float blink = std::max(kShortestBlink, kBlinkShare * std::max(timer, 0.0f));
  blinkClock_ += dt;
  if (blinkClock_ >= blink) blinkClock_ = 0;
  Color highlight = renderer->material.GetColor("_HColor");
  // Lit for the first half of a blink and dark for the second; only the alpha changes, so the
  // highlight keeps its hue.
  highlight.a = blinkClock_ < blink / 2 ? kBlinkLit : kBlinkDark;
  renderer->material.SetColor("_HColor", highlight);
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
        // A block 3 units from the centre loses 15 life. Nothing breaks here: BlockControl finds
        // its life at or below 0 in its own frame update, and scores and breaks there.
        block->life -= kWearPerUnit * Vector3::Distance(body->GetTransform().Position(), centre);
      }
    }
  }
  engine.GetHaptics().Play(HapticKind::HeavyImpact);
  SoundManager::Play(SoundManager::soundEffect::Blast);
  if (ProjectileControls* projectile = Owner().GetComponent<ProjectileControls>()) {
    projectile->picked = false;
    if (LevelManager* level = LevelManager::instance.Get()) level->resetAnim = kResetAfterBlast;
    projectile->done = true;
  }
  engine.GetWorld().Destroy(Owner());
}

}  // namespace rubble
