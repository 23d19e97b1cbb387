/*
 * Switches off the mesh renderer of an object tagged Scenery when its collider enters the trigger
 * and switches it on again when the collider leaves, while the object itself stays active.
 */
#include "targets/enemies/HideBehindScenery.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace rubble {
namespace {

void ShowScenery(Collider& collider, bool shown) {
  GameObject& object = collider.Owner();
  if (!object.CompareTag("Scenery")) return;
  if (MeshRenderer* renderer = object.GetComponent<MeshRenderer>()) renderer->SetEnabled(shown);
}

}  // namespace

void HideBehindScenery::OnTriggerEnter(Collider& other) {
  ShowScenery(other, false);
}

void HideBehindScenery::OnTriggerLeave(Collider& other) {
  ShowScenery(other, true);
}

}  // namespace rubble
