/*
 * Turns a collider's local settings and its transform into world boxes, closest points and the
 * plain shape data a simulation builds from. The base class supplies the world centre and
 * rotation, and each shape supplies its scaled size, on which its other answers rest. Sizes use
 * absolute values, so a mirrored scale or negative setting still gives a usable shape. Enabling
 * and disabling only report the change to the physics world.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float MaxComponent(Vector3 v) {
  return std::max({v.x, v.y, v.z});
}

// Indices follow CapsuleDirection: 0 is x, 1 is y, and anything else falls through to z.
float AlongAxis(Vector3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3 AxisVector(int axis) {
  return axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
}

}  // namespace

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = Min(), hi = Max();
  // Faces count as inside, so a box with zero extents still contains its own centre.
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Collider::OnEnabled() {
  GetEngine().GetPhysics().MarkComponentChanged(*this);
}

void Collider::OnDisabled() {
  GetEngine().GetPhysics().MarkComponentChanged(*this);
}

Vector3 Collider::WorldCenter() const {
  return GetTransform().TransformPoint(center);
}

Quaternion Collider::WorldRotation() const {
  return GetTransform().Rotation();
}

Bounds Collider::bounds() const {
  Vector3 e = LocalExtents(Abs(GetTransform().LossyScale()));
  Quaternion q = WorldRotation();
  // The world box of a rotated box: each world axis gathers the absolute projections of the local axes.
  Vector3 ax = Abs(q * Vector3{e.x, 0, 0}), ay = Abs(q * Vector3{0, e.y, 0}), az = Abs(q * Vector3{0, 0, e.z});
  // A box with half sizes 1, 1, 1 turned 45 degrees about y gets extents of about 1.41, 1, 1.41.
  return {WorldCenter(), ax + ay + az};
}

Vector3 BoxCollider::LocalExtents(Vector3 scale) const {
  return Abs(Vector3::Scale(size, scale)) * 0.5f;
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
  Vector3 e = LocalExtents(Abs(GetTransform().LossyScale()));
  Quaternion q = WorldRotation();
  // Undoing the rotation lets each axis be clamped separately. Inverse only negates x, y and z, so
  // this relies on a unit quaternion.
  Vector3 local = q.Inverse() * (point - WorldCenter());
  local = {std::clamp(local.x, -e.x, e.x), std::clamp(local.y, -e.y, e.y), std::clamp(local.z, -e.z, e.z)};
  return WorldCenter() + q * local;
}

ShapeDescription BoxCollider::Shape(Vector3 scale) const {
  ShapeDescription shape;
  shape.halfExtents = LocalExtents(Abs(scale));
  return shape;
}

float BoxCollider::InnerRadius(Vector3 scale) const {
  Vector3 e = LocalExtents(Abs(scale));
  return std::min({e.x, e.y, e.z});
}

Collider::ShapeKey BoxCollider::Key(Vector3 scale) const {
  // The first entry tells shapes apart: 0 for a box, 1 for a sphere, 2 to 4 for a capsule by
  // direction. Without it, different shapes with equal numbers could share a key.
  return {0, size.x, size.y, size.z, center.x, center.y, center.z, scale.x, scale.y, scale.z};
}

Vector3 SphereCollider::LocalExtents(Vector3 scale) const {
  // The largest scale wins, which keeps the sphere round: radius 0.5 at scale (1, 3, 2) gives 1.5.
  float r = std::fabs(radius) * MaxComponent(Abs(scale));
  return {r, r, r};
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const {
  Vector3 c = WorldCenter();
  float r = LocalExtents(GetTransform().LossyScale()).x;
  Vector3 d = point - c;
  return d.Magnitude() <= r ? point : c + d.Normalized() * r;
}

ShapeDescription SphereCollider::Shape(Vector3 scale) const {
  ShapeDescription shape;
  shape.kind = ShapeKind::Sphere;
  shape.radius = LocalExtents(scale).x;
  return shape;
}

float SphereCollider::InnerRadius(Vector3 scale) const {
  return LocalExtents(scale).x;
}

Collider::ShapeKey SphereCollider::Key(Vector3 scale) const {
  return {1, radius, 0, 0, center.x, center.y, center.z, scale.x, scale.y, scale.z};
}

std::pair<float, float> CapsuleCollider::Scaled(Vector3 scale) const {
  int axis = static_cast<int>(direction);
  Vector3 s = Abs(scale);
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::fabs(radius) * across;
  // The caps use up part of the height: height 2 and radius 0.5 at scale 1 leave a half segment of
  // 0.5. A height below the diameter gives 0, a plain sphere, and keeps the clamp range in
  // ClosestPoint valid.
  float half = std::max(0.0f, std::fabs(height) * AlongAxis(s, axis) * 0.5f - r);
  return {r, half};
}

Vector3 CapsuleCollider::LocalExtents(Vector3 scale) const {
  auto [r, half] = Scaled(scale);
  return Vector3{r, r, r} + AxisVector(static_cast<int>(direction)) * half;
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 point) const {
  auto [r, half] = Scaled(GetTransform().LossyScale());
  Vector3 c = WorldCenter();
  Vector3 axis = WorldRotation() * AxisVector(static_cast<int>(direction));
  // Finding the nearest point on the inner segment first reduces the rest to the sphere case.
  float along = std::clamp(Vector3::Dot(point - c, axis), -half, half);
  Vector3 onSegment = c + axis * along;
  Vector3 d = point - onSegment;
  return d.Magnitude() <= r ? point : onSegment + d.Normalized() * r;
}

ShapeDescription CapsuleCollider::Shape(Vector3 scale) const {
  auto [r, half] = Scaled(scale);
  ShapeDescription shape;
  shape.kind = ShapeKind::Capsule;
  shape.radius = r;
  shape.segment = half * 2;
  shape.axis = direction;
  return shape;
}

float CapsuleCollider::InnerRadius(Vector3 scale) const {
  return Scaled(scale).first;
}

Collider::ShapeKey CapsuleCollider::Key(Vector3 scale) const {
  return {
      2 + static_cast<float>(direction), radius, height, 0, center.x, center.y, center.z, scale.x, scale.y, scale.z};
}

}  // namespace rubble
