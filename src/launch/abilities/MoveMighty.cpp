#include "launch/abilities/MoveMighty.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputHelper.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kLiftLossPerSecond = 2;
constexpr float kFailedPush = -10;
constexpr float kSlidePerPixel = 0.01f;

bool IsGround(const Contact& contact) {
  return contact.gameObject && contact.gameObject->CompareTag("Ground");
}

}  // namespace

void MoveMighty::OnStart() {
  rb = Owner().GetComponent<Rigidbody>();
}

void MoveMighty::OnFrame() {
  // A flyer waiting to be launched is held, not flying: its lift starts to fade once it is free.
  const Rigidbody* body = rb.Get();
  bool flying = body && !body->isKinematic;
  if (onGround || !flying)
    airDrop = 0;
  else
    airDrop += kLiftLossPerSecond * GetEngine().GetTime().DeltaTime();
}

void MoveMighty::OnPhysicsStep() {
  Rigidbody* body = rb.Get();
  if (!body) return;
  const LevelManager* level = LevelManager::instance.Get();
  bool failed = level && level->levelFailed;
  if (!onGround && !failed && !drop) body->AddForce({0, 2 * yStr - airDrop, 0});
  if (failed) {
    spd = 0;
    body->AddForce({0, kFailedPush, 0});
    body->constraints = RigidbodyConstraints::None;
  }
  Vector3 forward = GetTransform().Forward();
  body->SetVelocity({forward.x * spd, body->Velocity().y, forward.z * spd});

  std::vector<Touch> touches = InputHelper::GetTouches();
  drop = touches.empty();
  // Only a launched flyer is steered: one still waiting in the row would otherwise wander off
  // while the player drags to aim another projectile.
  if (body->isKinematic) return;
  Transform& own = GetTransform();
  for (const Touch& touch : touches) {
    if (touch.phase != TouchPhase::Moved) continue;
    Vector3 local = own.LocalPosition();
    local.x += touch.deltaPosition.x * kSlidePerPixel;
    own.SetLocalPosition(local);
  }
}

void MoveMighty::OnContactBegin(const Contact& contact) {
  if (IsGround(contact)) onGround = true;
}

void MoveMighty::OnContactEnd(const Contact& contact) {
  if (IsGround(contact)) onGround = false;
}

}  // namespace rubble
