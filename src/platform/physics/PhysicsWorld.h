#pragma once

#include <limits>
#include <vector>

#include "platform/math/Vector.h"

namespace rubble {

class Collider;
class Component;
class Rigidbody;

/// What a ray hit. The pointers stay valid until the end of the frame.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  /// The body the collider belongs to, or nullptr for a static collider.
  Rigidbody* rigidbody = nullptr;
};

/// The rigid-body simulation, stepped once per physics step at the fixed time step. Backends
/// plug in behind it.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  /// Advances the simulation by one fixed step and reports its contacts and triggers.
  virtual void Step(float fixedDeltaTime) = 0;

  /// Told by a physics component when it starts or stops taking part (enabled, disabled,
  /// destroyed), so that what it touches is rebuilt before the next step or query.
  virtual void MarkComponentChanged(Component& /*component*/) {}

  virtual Vector3 Gravity() const { return {0, -9.81f, 0}; }
  virtual void SetGravity(Vector3) {}

  /// The closest hit along the ray within maxDistance; triggers are skipped unless asked for.
  /// A ray that starts inside a collider does not hit that collider.
  virtual bool Raycast(Vector3 /*origin*/, Vector3 /*direction*/, RaycastHit& /*hit*/,
                       float /*maxDistance*/ = std::numeric_limits<float>::infinity(),
                       bool /*includeTriggers*/ = false) {
    return false;
  }
  /// Every collider that overlaps the sphere, sleeping bodies included; triggers only when asked.
  virtual std::vector<Collider*> OverlapSphere(Vector3 /*centre*/, float /*radius*/, bool /*includeTriggers*/ = false) {
    return {};
  }
};

}  // namespace rubble
