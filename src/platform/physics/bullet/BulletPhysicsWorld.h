#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rubble {

class Engine;
class Joint;

/// The simulation on Bullet. Bodies are built lazily from the physics components in the scene:
/// a component that is enabled, disabled or destroyed marks the layout stale, and the next step,
/// query or body call rebuilds what changed. Each step syncs transforms into bodies (where a
/// transform was moved by anyone but the simulation), steps once, writes dynamic bodies' poses
/// back, then reports contact and trigger changes to the components' hooks.
class BulletPhysicsWorld final : public PhysicsWorld {
 public:
  explicit BulletPhysicsWorld(Engine& engine);
  ~BulletPhysicsWorld() override;
  BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
  BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

  /// The Bullet world of the running engine's physics, or nullptr when another backend runs.
  static BulletPhysicsWorld* Of(const Component& component);

  void Step(float fixedDeltaTime) override;
  void MarkComponentsChanged() override { layoutStale_ = true; }
  Vector3 Gravity() const override;
  void SetGravity(Vector3 gravity) override;
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), bool includeTriggers = false) override;
  std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, bool includeTriggers = false) override;

  /// The body built for this component with its current settings applied, or nullptr.
  btRigidBody* BodyOf(const Rigidbody& rigidbody);
  /// The colliders of the body that collide (not its triggers).
  std::vector<Collider*> SolidCollidersOf(const Rigidbody& rigidbody);

  /// One simulated object: a body with its solid colliders, a static collider, or a trigger.
  struct Record;
  /// Two colliders touching (or overlapping, for a trigger) after a step.
  struct Touch;

 private:
  struct JointRecord;
  struct Desired;

  // Layout: which records exist and what they hold.
  void RebuildIfStale();
  /// Removes the joints for which `doomed` holds.
  void RemoveJoints(const std::function<bool(const JointRecord&)>& doomed);
  void BuildJoints();
  std::unique_ptr<Record> BuildRecord(const Desired& desired);
  void CentreOnMass(Record& record, btCompoundShape& compound);
  void RemoveRecord(Record& record);

  // Per step.
  /// Brings the layout and every moved transform into the simulation.
  void SyncTransforms();
  void PushMovedTransforms();
  void PrepareBodies(float dt);
  void SyncJointSettings();
  void ApplySettings(Record& record);
  void PullPoses();
  void TrackTouches();
  void SweepIntoTriggers(std::vector<Touch>& touching);
  void Dispatch(const std::vector<Touch>& began, const std::vector<Touch>& ended);

  Engine* engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<Record>> records_;
  std::unordered_map<uint64_t, Record*> byOwner_;  // keyed by the owning component's id
  std::vector<Record*> bodiesByDepth_;             // dynamic and kinematic, parents first
  bool hasTriggers_ = false;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<Touch> touching_;  // sorted by collider pair
  bool layoutStale_ = true;
};

}  // namespace rubble
