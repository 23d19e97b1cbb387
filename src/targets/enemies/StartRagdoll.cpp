/*
 * Moves an enemy from standing, where the root's body and collider do the work, to limp, where the
 * limbs' do. OnCreate sets up the standing state, and a hard contact only raises the ragdoll flag.
 * OnFrame acts on that flag, or on the distance from the start position, and makes the change a
 * single time.
 */
#include "targets/enemies/StartRagdoll.h"

#include "feedback/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/render/Animator.h"
#include "platform/runtime/Engine.h"
#include "targets/enemies/BadGuyControl.h"
#include "targets/enemies/ColorChange.h"

namespace rubble {
namespace {

constexpr float kKnockOutSpeed = 5;
constexpr float kKnockOutDistance = 3;

}  // namespace

void StartRagdoll::OnCreate() {
  startPos = GetTransform().Position();
  SetRigidbodyState(true);
  SetColliderState(false);
  SetAnimatorState(true);
}

void StartRagdoll::OnFrame() {
  if (Vector3::Distance(GetTransform().Position(), startPos) > kKnockOutDistance) {
    ragdoll = true;
  } else if (!ragdoll) {
    return;
  }
  if (done) return;
  Ragdoll();
  // Losing the Enemy tag takes it out of the search in Emojis, which also removes an emoji still
  // over it.
  Owner().SetTag("Untagged");
  done = true;
}

void StartRagdoll::OnContactBegin(const Contact& contact) {
  if (contact.relativeVelocity.Magnitude() <= kKnockOutSpeed) return;
  ragdoll = true;
  if (!hapticDone) {
    GetEngine().GetHaptics().Play(HapticKind::SoftImpact);
    SoundManager::Play(SoundManager::soundEffect::KnockOut);
    hapticDone = true;
  }
}

void StartRagdoll::Ragdoll() {
  for (const auto& c : Owner().Components()) {
    Component* other = c.get();
    // Engine components are left to the three calls below, which set bodies, colliders and the
    // animator one way or the other.
    if (other == this || other->Type().engineComponent) continue;
    if (dynamic_cast<BadGuyControl*>(other) || dynamic_cast<ColorChange*>(other)) continue;
    other->SetEnabled(false);
  }
  SetRigidbodyState(false);
  SetColliderState(true);
  SetAnimatorState(false);
}

void StartRagdoll::SetRigidbodyState(bool state) {
  for (Rigidbody* body : Owner().GetComponentsInChildren<Rigidbody>())
    body->isKinematic = state;
  // The root gets the opposite of the limbs, and comes after the loop so that its value holds even
  // if the loop touched it too.
  if (Rigidbody* own = Owner().GetComponent<Rigidbody>()) own->isKinematic = !state;
}

void StartRagdoll::SetColliderState(bool state) {
  for (Collider* collider : Owner().GetComponentsInChildren<Collider>()) {
    if (!collider->isTrigger) collider->SetEnabled(state);
  }
  if (Collider* own = Owner().GetComponent<Collider>()) own->SetEnabled(!state);
}

void StartRagdoll::SetAnimatorState(bool state) {
  if (Animator* animator = Owner().GetComponentInChildren<Animator>()) animator->SetEnabled(state);
}

}  // namespace rubble
