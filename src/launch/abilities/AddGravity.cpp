#include "launch/abilities/AddGravity.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace rubble {

void AddGravity::OnStart() {
  rb = Owner().GetComponent<Rigidbody>();
}

void AddGravity::OnPhysicsStep() {
  // A force of mass x acceleration, so that heavy and light bodies gain the same speed.
  if (Rigidbody* body = rb.Get()) body->AddForce(grav * body->mass);
}

}  // namespace rubble
