#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Axes a body may not move along or turn about (world axes); combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Discrete tests overlaps at the end of each step; continuous also sweeps a fast body so that
/// it cannot pass through a thin one within a step.
enum class CollisionDetectionMode : int { Discrete = 0, Continuous = 1 };

/// How AddForce and AddTorque take their vector: a force over the next step, an impulse, or the
/// same two without regard to mass.
enum class ForceMode : int { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

/// Puts its object under the simulation, with the colliders on it and on children that have no
/// body of their own. Fields may be changed at any time; the change applies from the next step
/// or the next call below. Each step, before gravity and forces, velocity is multiplied by
/// 1 / (1 + drag * dt) (angular velocity likewise by angularDrag); then v += g dt and x += v dt.
class Rigidbody final : public Component {
 public:
  static constexpr std::string_view TypeName = "Rigidbody";
  static constexpr bool kEngineComponent = true;

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved only by its transform; pushes dynamic bodies out of its way.
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  void OnEnabled();
  void OnDisabled();

  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  /// In radians per second, world axes.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 w);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// A push away from `centre` of strength `power` at the centre, falling off linearly to nothing
  /// at `radius` (no fall-off when radius <= 0). Distance and direction are measured from the
  /// centre moved down by `upwardsModifier`, to the body's closest point, where the push is
  /// applied, so that it also turns the body.
  void AddExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  /// Velocity of the body's material at a world point (spin included).
  Vector3 GetPointVelocity(Vector3 point) const;

  /// Stops the body and holds it where it is until something touches it or WakeUp is called.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  static constexpr auto Fields() {
    return std::tuple{Field("mass", &Rigidbody::mass),
                      Field("drag", &Rigidbody::drag),
                      Field("angularDrag", &Rigidbody::angularDrag),
                      Field("useGravity", &Rigidbody::useGravity),
                      Field("isKinematic", &Rigidbody::isKinematic),
                      Field("constraints", &Rigidbody::constraints),
                      Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)};
  }
};

}  // namespace rubble
