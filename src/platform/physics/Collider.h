#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  /// Half the size along each axis.
  Vector3 extents;

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2; }
  bool Contains(Vector3 p) const;
};

/// The local axis a capsule's length runs along.
enum class CapsuleDirection : int { X = 0, Y = 1, Z = 2 };

enum class ShapeKind : int { Box, Sphere, Capsule };

/// A collider's shape as plain numbers, already scaled and centred on its own origin: what a
/// simulation backend builds its own shape from.
struct ShapeDescription {
  ShapeKind kind = ShapeKind::Box;
  /// Box: half the size along each of its axes.
  Vector3 halfExtents;
  /// Sphere and capsule.
  float radius = 0;
  /// Capsule: the length of the segment between its caps' centres, and the axis it runs along.
  float segment = 0;
  CapsuleDirection axis = CapsuleDirection::Y;
};

/// A shape that takes part in the simulation. It belongs to the nearest enabled Rigidbody on its
/// object or above it; with none, it is static. Shapes scale with the transform's world scale.
/// Enabling and disabling the component adds and removes the shape.
class Collider : public Component {
 public:
  /// Reports overlaps through OnTriggerEnter and OnTriggerLeave instead of colliding.
  bool isTrigger = false;
  /// The shape's centre in the object's local space.
  Vector3 center;

  void OnEnabled();
  void OnDisabled();

  /// The body this collider moves with, or nullptr when it is static (or not in a simulation).
  Rigidbody* AttachedRigidbody() const { return attachedRigidbody_.Get(); }
  /// The world-space box around the shape as it stands now.
  Bounds bounds() const;
  /// The point of the shape closest to `point`; `point` itself when it is inside.
  virtual Vector3 ClosestPoint(Vector3 point) const = 0;

  /// The shape scaled by `scale`, for the simulation to build.
  virtual ShapeDescription Shape(Vector3 scale) const = 0;
  /// The radius of the largest sphere about its centre that fits inside the scaled shape.
  virtual float InnerRadius(Vector3 scale) const = 0;
  /// Every value the built shape depends on, so that the backend can tell when to rebuild it.
  using ShapeKey = std::array<float, 10>;
  virtual ShapeKey Key(Vector3 scale) const = 0;

  /// The shape's centre and rotation in world space.
  Vector3 WorldCenter() const;
  Quaternion WorldRotation() const;

 protected:
  /// Half the size of the scaled shape along its own axes.
  virtual Vector3 LocalExtents(Vector3 scale) const = 0;

 private:
  friend class BulletPhysicsWorld;
  Ref<Rigidbody> attachedRigidbody_;
};

class BoxCollider final : public Collider {
 public:
  static constexpr std::string_view TypeName = "BoxCollider";
  static constexpr bool kEngineComponent = true;
  Vector3 size = Vector3::One();

  Vector3 ClosestPoint(Vector3 point) const override;
  ShapeDescription Shape(Vector3 scale) const override;
  float InnerRadius(Vector3 scale) const override;
  ShapeKey Key(Vector3 scale) const override;

  static constexpr auto Fields() {
    return std::tuple{Field("isTrigger", &BoxCollider::isTrigger), Field("center", &BoxCollider::center),
                      Field("size", &BoxCollider::size)};
  }

 protected:
  Vector3 LocalExtents(Vector3 scale) const override;
};

class SphereCollider final : public Collider {
 public:
  static constexpr std::string_view TypeName = "SphereCollider";
  static constexpr bool kEngineComponent = true;
  float radius = 0.5f;

  Vector3 ClosestPoint(Vector3 point) const override;
  ShapeDescription Shape(Vector3 scale) const override;
  float InnerRadius(Vector3 scale) const override;
  ShapeKey Key(Vector3 scale) const override;

  static constexpr auto Fields() {
    return std::tuple{Field("isTrigger", &SphereCollider::isTrigger), Field("center", &SphereCollider::center),
                      Field("radius", &SphereCollider::radius)};
  }

 protected:
  Vector3 LocalExtents(Vector3 scale) const override;
};

class CapsuleCollider final : public Collider {
 public:
  static constexpr std::string_view TypeName = "CapsuleCollider";
  static constexpr bool kEngineComponent = true;
  float radius = 0.5f;
  /// The whole length, end caps included.
  float height = 2;
  CapsuleDirection direction = CapsuleDirection::Y;

  Vector3 ClosestPoint(Vector3 point) const override;
  ShapeDescription Shape(Vector3 scale) const override;
  float InnerRadius(Vector3 scale) const override;
  ShapeKey Key(Vector3 scale) const override;

  static constexpr auto Fields() {
    return std::tuple{Field("isTrigger", &CapsuleCollider::isTrigger), Field("center", &CapsuleCollider::center),
                      Field("radius", &CapsuleCollider::radius), Field("height", &CapsuleCollider::height),
                      Field("direction", &CapsuleCollider::direction)};
  }

 protected:
  Vector3 LocalExtents(Vector3 scale) const override;

 private:
  /// The scaled radius and the half length of the segment between the caps' centres.
  std::pair<float, float> Scaled(Vector3 scale) const;
};

}  // namespace rubble
