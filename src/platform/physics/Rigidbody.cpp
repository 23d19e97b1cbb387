/*
 * Carries a component's velocity, force and sleep calls over to its Bullet body. These calls look
 * the body up afresh through Native, so no pointer is held across a rebuild of the records.
 * Without a body, reads give zero or false and writes do nothing. Velocity and force calls skip
 * kinematic bodies and wake the others.
 */
#include "platform/physics/Rigidbody.h"

#include <limits>

#include "platform/physics/bullet/BulletRecords.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

/// The simulated body with the component's settings applied, or nullptr without a simulation.
btRigidBody* Native(const Rigidbody& rigidbody) {
  BulletPhysicsWorld* world = BulletPhysicsWorld::Of(rigidbody);
  return world && rigidbody.IsActiveAndEnabled() ? world->BodyOf(rigidbody) : nullptr;
}

}  // namespace

void Rigidbody::OnEnabled() {
  GetEngine().GetPhysics().MarkComponentChanged(*this);
}

void Rigidbody::OnDisabled() {
  GetEngine().GetPhysics().MarkComponentChanged(*this);
}

Vector3 Rigidbody::Velocity() const {
  btRigidBody* body = Native(*this);
  return body ? FromBullet(body->getLinearVelocity()) : Vector3::Zero();
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (btRigidBody* body = Native(*this); body && !isKinematic) {
    // Bullet's setter does not apply the linear factor, so it is done here: with factor (1, 0, 1),
    // (3, 4, 5) becomes (3, 0, 5).
    body->setLinearVelocity(ToBullet(v) * body->getLinearFactor());
    body->activate();
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  btRigidBody* body = Native(*this);
  return body ? FromBullet(body->getAngularVelocity()) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (btRigidBody* body = Native(*this); body && !isKinematic) {
    body->setAngularVelocity(ToBullet(w) * body->getAngularFactor());
    body->activate();
  }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  btRigidBody* body = Native(*this);
  if (!body || isKinematic) return;
  btVector3 f = ToBullet(force);
  btVector3 arm = ToBullet(position) - body->getCenterOfMassPosition();
  // Multiplying by mass cancels Bullet's division by it: an acceleration of 3 on mass 2 is applied
  // as force 6. An inverse mass of zero makes both mass-independent modes push nothing.
  btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
  switch (mode) {
    case ForceMode::Force:
      body->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      body->applyForce(f * mass, arm);
      break;
    case ForceMode::Impulse:
      body->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      body->applyImpulse(f * mass, arm);
      break;
  }
  body->activate();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // Pushing at the centre of mass makes the arm zero, so no spin is added; AddForceAtPosition does
  // the kinematic check.
  if (btRigidBody* body = Native(*this)) AddForceAtPosition(force, FromBullet(body->getCenterOfMassPosition()), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* body = Native(*this);
  if (!body || isKinematic) return;
  btVector3 t = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(t);
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Without regard to mass: scale by the inertia about the axis the change turns around.
      btVector3 w = t * body->getAngularFactor();
      // Inverting the inverse tensor gives the inertia in world axes, which Bullet's own
      // multiplication by the inverse then cancels.
      btVector3 impulse = body->getInvInertiaTensorWorld().inverse() * w;
      if (mode == ForceMode::Acceleration) {
        body->applyTorque(impulse);
      } else {
        body->applyTorqueImpulse(impulse);
      }
      break;
    }
  }
  body->activate();
}

void Rigidbody::AddExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
  BulletPhysicsWorld* world = BulletPhysicsWorld::Of(*this);
  btRigidBody* body = Native(*this);
  if (!world || !body || isKinematic) return;
  Vector3 from = centre - Vector3::Up() * upwardsModifier;
  Vector3 bodyCentre = FromBullet(body->getCenterOfMassPosition());
  Vector3 closest = bodyCentre;
  float best = std::numeric_limits<float>::infinity();
  for (Collider* c : world->SolidCollidersOf(*this)) {
    Vector3 p = c->ClosestPoint(from);
    if (float d = Vector3::Distance(p, from); d < best) {
      best = d;
      closest = p;
    }
  }
  float distance = Vector3::Distance(closest, from);
  if (radius > 0 && distance >= radius) return;
  // With power 100 and radius 10, a closest point 4 away gets 100 * (1 - 0.4) = 60.
  float strength = radius > 0 ? power * (1 - distance / radius) : power;
  Vector3 direction = (closest - from).Normalized();
  // An origin right on the closest point gives no direction, so push towards the body's centre, or
  // straight up if that coincides too.
  if (direction == Vector3::Zero()) direction = (bodyCentre - from).Normalized();
  if (direction == Vector3::Zero()) direction = Vector3::Up();
  AddForceAtPosition(direction * strength, closest, mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 point) const {
  btRigidBody* body = Native(*this);
  if (!body) return Vector3::Zero();
  // Spin adds to the linear velocity: at 2 radians per second, a point 3 away from the axis gains
  // a speed of 6.
  return FromBullet(body->getVelocityInLocalPoint(ToBullet(point) - body->getCenterOfMassPosition()));
}

void Rigidbody::Sleep() {
  if (btRigidBody* body = Native(*this); body && !isKinematic) {
    // The velocities are cleared so that a wake-up before the next step does not resume the old
    // motion.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  // Forcing matters for kinematic bodies, which Bullet's plain activate call leaves as they are.
  if (btRigidBody* body = Native(*this)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = Native(*this);
  return body && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace rubble
