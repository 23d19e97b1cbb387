#pragma once

// The Bullet world's own bookkeeping, shared by its source files only.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"
#include "platform/physics/bullet/BulletPhysicsWorld.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/runtime/Engine.h"

namespace rubble {

inline btVector3 ToBullet(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(Vector3 p, Quaternion q) {
  return btTransform(ToBullet(q), ToBullet(p));
}
inline Vector3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

/// Bullet's own shape for a collider's description.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDescription& shape);

/// The nearest body at or above the collider that takes part in the simulation.
Rigidbody* OwningBody(const Collider& collider);

/// In the order the world's searches return components, each once.
template <class T>
void SortByJoinOrderAndDropRepeats(std::vector<T*>& components) {
  std::sort(components.begin(), components.end(),
            [](const T* a, const T* b) { return a->JoinOrder() < b->JoinOrder(); });
  components.erase(std::unique(components.begin(), components.end()), components.end());
}

inline uint64_t KeyOf(ObjectId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

enum class RecordKind { Static, Body, Trigger };

/// The body settings last applied, to notice changed fields.
struct AppliedSettings {
  float mass = -1;
  bool isKinematic = false;
  bool useGravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
};

struct BulletPhysicsWorld::Record {
  struct Part {
    Ref<Collider> collider;
    /// The same collider, for the hot paths that run only right after a layout pass, when every
    /// record's colliders are known to be alive.
    Collider* live = nullptr;
    const Transform* transform = nullptr;  // the live collider's
    /// KeyOf the collider's id, kept here so that the contact walk need not touch the collider.
    uint64_t key = 0;
    Collider::ShapeKey shapeKey{};
    uint64_t stamp = 0;
    /// The collider's world scale when its transform last had `stamp`.
    Vector3 scale = Vector3::One();
  };

  RecordKind kind = RecordKind::Static;
  /// The body itself (Body), or the body a trigger belongs to (Trigger); none for Static.
  Ref<Rigidbody> rigidbody;
  /// Solid colliders in compound child order (Body), or the one collider (Static, Trigger).
  std::vector<Part> parts;
  uint64_t poseStamp = 0;
  /// The PoseOwner's transform and the body itself, for the same hot paths as Part::live.
  Transform* poseTransform = nullptr;
  Rigidbody* liveBody = nullptr;
  int depth = 0;
  float innerRadius = 0;
  /// A shape's fields, scale or trigger flag changed: rebuild the record at the next layout pass.
  bool shapeChanged = false;
  /// Marked during a layout pass: its contents are checked against what it should hold.
  bool inQuestion = false;

  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btCollisionShape> shape;  // the compound, when there is one
  std::unique_ptr<btRigidBody> body;
  AppliedSettings applied;
  /// Where the body's centre of mass sits in its object's frame: the simulated pose is the
  /// object's pose times this. Identity unless the shape is a compound.
  btTransform centreOfMass = btTransform::getIdentity();
  btTransform centreOfMassInverse = btTransform::getIdentity();
  /// A compound's inertia for a mass of one.
  btVector3 unitInertia{0, 0, 0};
  btVector3 velocityBefore{0, 0, 0};
  btTransform poseBefore = btTransform::getIdentity();

  /// The component whose transform places the simulated object.
  Component* PoseOwner() const {
    return kind == RecordKind::Body ? static_cast<Component*>(rigidbody.Get()) : parts.front().collider.Get();
  }
  ObjectId PoseOwnerId() const { return kind == RecordKind::Body ? rigidbody.Id() : parts.front().collider.Id(); }
  /// The collider that a manifold or query index names (a compound's child index).
  Collider* ColliderAt(int index) const {
    if (parts.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= parts.size()) index = 0;
    return parts[static_cast<size_t>(index)].live;
  }
  const Part* PartAt(int index) const {
    if (parts.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= parts.size()) index = 0;
    return &parts[static_cast<size_t>(index)];
  }
  bool IsDynamic() const { return kind == RecordKind::Body && !applied.isKinematic; }
};

/// A touching pair of colliders, keyed by their ids with a < b.
struct BulletPhysicsWorld::Touch {
  uint64_t a = 0, b = 0;
  Ref<Collider> colliderA, colliderB;
  bool trigger = false;
  /// colliderB's body's velocity relative to colliderA's, from just before the step it began in.
  Vector3 relativeVelocity;
  /// Valid only in the step that found the touch; null for a trigger found by a sweep.
  const btPersistentManifold* manifold = nullptr;
  /// The two colliders, valid only in the step that found the touch: the references above are
  /// made only for a touch that begins, and carried over for one that goes on.
  Collider* liveA = nullptr;
  Collider* liveB = nullptr;
  bool swapped = false;  // the manifold's body 0 holds colliderB

  bool operator<(const Touch& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool SamePair(const Touch& o) const { return a == o.a && b == o.b; }
};

struct BulletPhysicsWorld::JointRecord {
  Ref<Joint> joint;
  std::unique_ptr<btTypedConstraint> constraint;
  /// The bodies it holds; b is Bullet's fixed body for a joint to the world.
  const btRigidBody* a = nullptr;
  const btRigidBody* b = nullptr;
  float appliedSpring = 0;
  float appliedDamper = 0;
};

/// What one record should hold after a layout change.
struct BulletPhysicsWorld::Desired {
  RecordKind kind = RecordKind::Static;
  uint64_t owner = 0;
  Ref<Rigidbody> rigidbody;
  std::vector<Collider*> colliders;
};

/// What the records in question should hold, in the order a scan of the whole scene meets their
/// owners: by their first collider, then bodies without colliders.
struct BulletPhysicsWorld::Layout {
  std::vector<Desired> desired;
  std::unordered_map<uint64_t, size_t> index;  // owner key to its place in `desired`

  Desired& Slot(RecordKind kind, uint64_t owner, Rigidbody* rb);
};

}  // namespace rubble
