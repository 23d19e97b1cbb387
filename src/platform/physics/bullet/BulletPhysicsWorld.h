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
#include "platform/physics/bullet/DynamicsWorld.h"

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
  void MarkComponentChanged(Component& component) override;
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
  struct Layout;
  /// A physics component that started or stopped taking part since the last layout pass.
  struct Change {
    enum class Kind { Collider, Body, Joint };
    Ref<Component> component;
    Ref<GameObject> owner;
    uint64_t key = 0;
    Kind kind = Kind::Collider;
  };

  // Layout: which records exist and what they hold.
  bool LayoutStale() const { return layoutStale_ || !changes_.empty(); }
  void RebuildIfStale();
  /// What every record should hold, from a scan of the whole scene.
  void DescribeScene(Layout& layout);
  /// What the records that the changes since the last pass touch should hold.
  void DescribeChanges(Layout& layout);
  void Place(Layout& layout, const std::vector<Collider*>& colliders, const std::vector<Rigidbody*>& bodies);
  /// Rebuilds the records in question whose contents differ from the layout's.
  void ApplyLayout(Layout& layout);
  void Remember(Record& record);
  void Forget(const Record& record);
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
  std::unique_ptr<DynamicsWorld> world_;

  std::vector<std::unique_ptr<Record>> records_;
  std::unordered_map<uint64_t, Record*> byOwner_;     // keyed by the owning component's id
  std::unordered_map<uint64_t, Record*> byCollider_;  // keyed by each collider's id
  std::vector<Record*> bodiesByDepth_;                // dynamic and kinematic, parents first
  size_t triggerRecords_ = 0;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  /// The joint components taking part, as of the last layout pass and the changes since.
  std::vector<Ref<Joint>> jointComponents_;
  std::vector<Touch> touching_;  // sorted by collider pair
  // Reused each step, for their memory.
  std::vector<Touch> found_;
  /// The dynamic bodies awake after the last step, parents first, as their poses were written back.
  std::vector<Record*> written_;
  /// Until the first pass, and after a change that may move any record: scan the whole scene.
  bool layoutStale_ = true;
  std::vector<Change> changes_;
};

}  // namespace rubble
