/*
 * Swaps an object's whole parts for loose ones on a hard contact and gives the loose ones random
 * kicks. OnStart hides the loose parts so that a contact can reveal them. No flag records the
 * swap, so the handler must bear being run again on parts already swapped.
 */
#include "targets/blocks/PartsFlyOff.h"

#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kHardEnough = 5;
constexpr float kKick = 2;
constexpr float kSpin = 15;

// Each axis is drawn separately, so the result lies in a cube, not a sphere: with an extent of 2
// its length can reach about 3.46.
Vector3 RandomVector(Random& random, float extent) {
  float x = random.Range(-extent, extent);
  float y = random.Range(-extent, extent);
  float z = random.Range(-extent, extent);
  return {x, y, z};
}

}  // namespace

void PartsFlyOff::OnStart() {
  for (const Ref<GameObject>& part : toShow) {
    if (GameObject* object = part.Get()) object->SetActive(false);
  }
}

void PartsFlyOff::OnContactBegin(const Contact& contact) {
  if (contact.relativeVelocity.Magnitude() <= kHardEnough) return;
  for (const Ref<GameObject>& part : toHide) {
    if (GameObject* object = part.Get()) object->SetActive(false);
  }
  Random& random = GetEngine().GetRandom();
  for (const Ref<GameObject>& part : toShow) {
    GameObject* object = part.Get();
    if (!object) continue;
    object->SetActive(true);
    // A loose part without a body is still shown, only not kicked.
    if (Rigidbody* body = object->GetComponent<Rigidbody>()) {
      body->AddForce(RandomVector(random, kKick), ForceMode::Impulse);
      body->AddTorque(RandomVector(random, kSpin), ForceMode::Impulse);
    }
  }
}

}  // namespace rubble
