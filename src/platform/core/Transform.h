#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"

namespace rubble {

class GameObject;

/// Where an object sits: local position, rotation and scale relative to its parent, and the tree
/// of parents and children. World values are worked out from the chain of parents on each read.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return *owner_; }
  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }
  Transform& Root();
  /// The child with this name, looked up through slashes ("Model/Head"), or nullptr.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  /// Moves this transform under `parent` (or to the root with nullptr). With worldStays, the
  /// world pose is kept and the local one recomputed; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldStays = true);
  /// Moves every child to the root at once, each keeping its local pose (an object being deleted).
  void DetachChildren();

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  /// The world scale, ignoring any skew that rotated parents with uneven scale would add.
  Vector3 LossyScale() const;
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  /// Sets the world position and rotation together.
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

  /// Turns about this transform's own axes (selfSpace) or the world's.
  void Rotate(Vector3 eulerDegrees, bool selfSpace = true);
  void Translate(Vector3 delta, bool selfSpace = true);
  /// Turns so that forward points at `target`, with up as close to `up` as it can be.
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());

  /// Rises with every change to this transform or any transform above it, so a reader such as
  /// the physics layer can tell that the world pose may have moved.
  uint64_t HierarchyStamp() const { return stamp_; }

 private:
  void Touch();
  /// Gives this transform and everything below it `stamp`.
  void HandDown(uint64_t stamp);
  /// Moves this transform from its parent's children to `parent`'s.
  void Relink(Transform* parent);

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  uint64_t stamp_ = 0;
};

}  // namespace rubble
