#pragma once

#include <vector>

#include "platform/math/Vector.h"

namespace rubble {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch.
struct ContactPoint {
  Vector3 point;
  /// Points from the other collider towards this one.
  Vector3 normal;
};

/// A contact as one side of it sees it, handed to OnContactBegin and OnContactEnd. The data is
/// transient: the pointers stay valid until the end of the frame; do not keep the struct.
struct Contact {
  /// The collider on this side.
  Collider* thisCollider = nullptr;
  /// The other side's collider, its body (nullptr when it is static) and its object.
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  /// The other body's velocity relative to this one's, from just before the step in which the
  /// contact began (so it is the speed of the impact, not what is left after it).
  Vector3 relativeVelocity;
  /// Where they touch, as the simulation saw it at the start of the step; empty at an end.
  std::vector<ContactPoint> contacts;
};

}  // namespace rubble
