/*
 * Keeps one Bullet body per record and carries poses both ways between those bodies and the
 * scene's transforms. Hierarchy stamps saved in each record tell an outside move from the
 * simulation's own write: PushMovedTransforms sends a pose to Bullet only when a stamp differs,
 * and PullPoses refreshes the stamps after it writes. A compound is simulated about its centre of
 * mass, so poses are multiplied by centreOfMass on the way in and by its inverse on the way out.
 * ApplySettings copies a body component's fields to Bullet when they differ from those last
 * applied.
 */
#include "platform/physics/bullet/BulletPhysicsWorld.h"

#include <algorithm>

#include "platform/physics/bullet/BulletRecords.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// Counts ancestors: a root gives 0, its grandchild 2. A parent's depth is below its children's, so
// sorting by depth puts parents first.
int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent())
    ++depth;
  return depth;
}

// Includes the collider's centre offset, unlike BodyPose, which uses the object's origin. Neither
// carries scale; BuildRecord puts that into the shapes.
btTransform ColliderPose(const Collider& c) {
  return ToBullet(c.WorldCenter(), c.WorldRotation());
}

btTransform BodyPose(const Rigidbody& rb) {
  const Transform& t = rb.GetTransform();
  return ToBullet(t.Position(), t.Rotation());
}

/// Volume of a child shape, by its bounding box: enough to share the body's mass out.
btScalar VolumeOf(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  // The floor keeps a flat shape's volume above zero, so CentreOnMass cannot divide by a zero
  // total.
  return std::max(size.x() * size.y() * size.z(), btScalar(1e-9));
}

/// Bullet's pools for contacts and their algorithms hold 4,096 of each by default: megabytes zeroed
/// at every start, which is most of what starting a game costs. Past its pools Bullet takes memory
/// from the heap instead, which changes nothing it computes.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 128;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

}  // namespace

// The world holds plain pointers to the four helpers, which are declared before it and so are
// built earlier and destroyed later.
BulletPhysicsWorld::BulletPhysicsWorld(Engine& engine)
    : engine_(&engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(
          std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())) {
  world_->setGravity(btVector3(0, -9.81f, 0));
}

BulletPhysicsWorld::~BulletPhysicsWorld() {
  // Constraints refer to bodies, so joints go first.
  RemoveJoints([](const JointRecord&) { return true; });
  // records_ is declared after world_ and is destroyed before it, so the world must let go of the
  // bodies while they still exist.
  world_->RemoveEveryObject();
}

BulletPhysicsWorld* BulletPhysicsWorld::Of(const Component& component) {
  return dynamic_cast<BulletPhysicsWorld*>(&component.GetEngine().GetPhysics());
}

Vector3 BulletPhysicsWorld::Gravity() const {
  return FromBullet(world_->getGravity());
}

void BulletPhysicsWorld::SetGravity(Vector3 gravity) {
  world_->setGravity(ToBullet(gravity));
  for (auto& r : records_) {
    if (r->IsDynamic()) r->body->activate();
  }
}

// Builds the shapes and the body and adds the body to the world. The record owns all of them; a
// compound only borrows its child shapes. The order matters: PoseOwner reads the kind, rigidbody
// and parts filled in first.
std::unique_ptr<BulletPhysicsWorld::Record> BulletPhysicsWorld::BuildRecord(const Desired& d) {
  auto r = std::make_unique<Record>();
  r->kind = d.kind;
  r->rigidbody = d.rigidbody;
  r->liveBody = d.rigidbody.Get();
  for (Collider* c : d.colliders)
    r->parts.push_back({Ref<Collider>(c), c, &c->GetTransform(), KeyOf(c->Id()), c->Key(c->GetTransform().LossyScale()),
                        c->GetTransform().HierarchyStamp(), c->GetTransform().LossyScale()});
  Transform& poseTransform = r->PoseOwner()->GetTransform();
  r->poseTransform = &poseTransform;
  r->poseStamp = poseTransform.HierarchyStamp();
  r->depth = DepthOf(poseTransform);

  btTransform pose = d.kind == RecordKind::Body ? BodyPose(*d.rigidbody) : ColliderPose(*d.colliders.front());
  // Ends as the smallest inner radius among the colliders: 0.5 and 0.2 give 0.2. ApplySettings
  // uses it for continuous collision.
  r->innerRadius = std::numeric_limits<float>::max();
  for (Collider* c : d.colliders) {
    Vector3 scale = c->GetTransform().LossyScale();
    r->childShapes.push_back(BuildShape(c->Shape(scale)));
    r->innerRadius = std::min(r->innerRadius, c->InnerRadius(scale));
  }
  btCollisionShape* shape = nullptr;
  // A body without colliders still needs a shape. Its zero radius replaces the huge starting value
  // and keeps continuous collision off.
  if (d.colliders.empty()) {
    r->shape = std::make_unique<btEmptyShape>();
    r->innerRadius = 0;
    shape = r->shape.get();
  } else if (d.kind != RecordKind::Body ||
             (d.colliders.size() == 1 && &d.colliders[0]->Owner() == &d.rigidbody->Owner() &&
              d.colliders[0]->center == Vector3::Zero())) {
    // One shape can serve directly when its pose is the simulated pose. That holds for static
    // colliders and triggers, and for a body whose single collider sits on its own object with a
    // zero centre. centreOfMass then stays identity.
    shape = r->childShapes.front().get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(d.colliders.size()));
    // Child poses are relative to the body: with the body at x = 10 and a collider at x = 12, the
    // child sits at x = 2.
    btTransform toBody = pose.inverse();
    for (size_t i = 0; i < d.colliders.size(); ++i)
      compound->addChildShape(toBody * ColliderPose(*d.colliders[i]), r->childShapes[i].get());
    CentreOnMass(*r, *compound);
    // CentreOnMass has shifted the children by the inverse of this offset, so moving the body by
    // the offset leaves every collider where it was in the world.
    pose = pose * r->centreOfMass;
    r->shape = std::move(compound);
    shape = r->shape.get();
  }

  // Mass zero is only a start: ApplySettings gives a Body record its real mass, while static
  // colliders and triggers keep zero.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
  info.m_startWorldTransform = pose;
  r->body = std::make_unique<btRigidBody>(info);
  // Queries get from a Bullet object back to its record through this pointer. The record lives on
  // the heap, so moving its unique_ptr does not change the address.
  r->body->setUserPointer(r.get());
  if (d.kind == RecordKind::Trigger) {
    // Kinematic and always awake: a static trigger moved onto a sleeping body would report nothing.
    r->body->setCollisionFlags(r->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    r->body->forceActivationState(DISABLE_DEACTIVATION);
    if (d.rigidbody) {
      // A body's trigger also meets static colliders, which a plain kinematic object never pairs with.
      world_->addRigidBody(r->body.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    } else {
      world_->addRigidBody(r->body.get());
    }
  } else if (d.kind == RecordKind::Static) {
    world_->addRigidBody(r->body.get());
  } else {
    // This also adds the body to the world. The stored mass starts at -1, so an ordinary mass
    // counts as a change on the first call.
    ApplySettings(*r);
  }
  return r;
}

void BulletPhysicsWorld::CentreOnMass(Record& r, btCompoundShape& compound) {
  // The body turns about the middle of its shapes, as a solid of even density would.
  std::vector<btScalar> masses;
  // Shares are volumes divided by their sum. Two equal cubes at x = 0 and x = 2 get 0.5 each, the
  // centre falls at x = 1, and the children end at -1 and 1.
  btScalar total = 0;
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    total += masses.emplace_back(VolumeOf(*compound.getChildShape(i)));
  for (btScalar& m : masses)
    m /= total;
  // The masses add up to one, so the inertia returned is per unit of mass and ApplySettings can
  // scale it when the mass changes.
  btTransform principal;
  compound.calculatePrincipalAxisTransform(masses.data(), principal, r.unitInertia);
  btTransform toPrincipal = principal.inverse();
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    compound.updateChildTransform(i, toPrincipal * compound.getChildTransform(i), false);
  // The loop passes false to skip this work for each child; once at the end is enough.
  compound.recalculateLocalAabb();
  r.centreOfMass = principal;
  r.centreOfMassInverse = principal.inverse();
}

// Only takes the body out of the world. The record still owns it, so this must come before the
// record is destroyed.
void BulletPhysicsWorld::RemoveRecord(Record& r) {
  world_->removeRigidBody(r.body.get());
}

// Runs for each body on every step, so it returns early when no field differs. The record must
// have a live body component.
void BulletPhysicsWorld::ApplySettings(Record& r) {
  const Rigidbody& rb = *r.liveBody;
  AppliedSettings want{rb.mass, rb.isKinematic, rb.useGravity, rb.constraints, rb.collisionDetectionMode};
  AppliedSettings& had = r.applied;
  if (want.mass == had.mass && want.isKinematic == had.isKinematic && want.useGravity == had.useGravity &&
      want.constraints == had.constraints && want.mode == had.mode) {
    return;
  }
  btRigidBody& body = *r.body;
  bool inWorld = body.isInWorld();
  // Static and kinematic bodies sit in a different broadphase group: re-add on a switch.
  bool regroup = !inWorld || want.isKinematic != had.isKinematic;
  if (inWorld && regroup) world_->removeRigidBody(&body);

  // Bullet treats zero mass as immovable, so a dynamic body gets at least 0.0001.
  btScalar mass = want.isKinematic ? 0 : std::max(want.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && body.getCollisionShape()->isCompound()) {
    inertia = r.unitInertia * mass;
  } else if (mass > 0) {
    body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  }
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  if (want.isKinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Clears what is left of its motion as a dynamic body.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Kept awake so that, moved by its transform, it pushes bodies that have gone to sleep.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A body that was kinematic is in DISABLE_DEACTIVATION, which the ordinary setActivationState
    // would not leave, hence the forced call.
    if (had.isKinematic || had.mass < 0) body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  // The flag must be right before the body is added below, because Bullet gives its own gravity to
  // a dynamic body on adding unless the flag forbids it.
  if (want.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world_->getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The flag alone does not clear gravity already stored in the body.
    body.setGravity(btVector3(0, 0, 0));
  }
  // Bullet multiplies motion by these factors, so freezing only position Y gives a linear factor
  // of (1, 0, 1).
  auto free = [&](RigidbodyConstraints flag) { return HasFlag(want.constraints, flag) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
  bool continuous = want.mode != CollisionDetectionMode::Discrete && r.innerRadius > 0;
  // Bullet sweeps a body that moves farther than this in one step: with 0.5, a move of 0.6 is
  // swept and 0.4 is not. Zero turns sweeping off.
  body.setCcdMotionThreshold(continuous ? r.innerRadius : 0);
  body.setCcdSweptSphereRadius(continuous ? r.innerRadius : 0);
  // Added last, since Bullet picks the collision group from the flags set above.
  if (regroup) world_->addRigidBody(&body);
  had = want;
}

btRigidBody* BulletPhysicsWorld::BodyOf(const Rigidbody& rigidbody) {
  RebuildIfStale();
  auto it = byOwner_.find(KeyOf(rigidbody.Id()));
  if (it == byOwner_.end() || it->second->kind != RecordKind::Body) return nullptr;
  // Applied now, so a caller who has just changed a field gets a body that reflects it.
  ApplySettings(*it->second);
  return it->second->body.get();
}

std::vector<Collider*> BulletPhysicsWorld::SolidCollidersOf(const Rigidbody& rigidbody) {
  RebuildIfStale();
  std::vector<Collider*> found;
  auto it = byOwner_.find(KeyOf(rigidbody.Id()));
  if (it != byOwner_.end() && it->second->kind == RecordKind::Body) {
    for (const Record::Part& p : it->second->parts)
      found.push_back(p.collider.Get());
  }
  return found;
}

void BulletPhysicsWorld::SyncTransforms() {
  // The push follows raw collider pointers, which are valid only right after a layout pass.
  RebuildIfStale();
  PushMovedTransforms();
  // A moved collider may have changed hands or shape: rebuild, then place what was rebuilt.
  if (LayoutStale()) {
    RebuildIfStale();
    PushMovedTransforms();
  }
}

void BulletPhysicsWorld::PushMovedTransforms() {
  for (auto& owned : records_) {
    Record& r = *owned;
    // Most bodies are one collider on the body's own object: one walk up the parents for both.
    uint64_t poseStamp = r.poseTransform->HierarchyStamp();
    bool partsMoved = false;
    for (Record::Part& p : r.parts) {
      Collider& c = *p.live;
      const Transform& t = *p.transform;
      uint64_t stamp = &t == r.poseTransform ? poseStamp : t.HierarchyStamp();
      // Unmoved, its scale is the one last seen: only a changed field can change its shape.
      if (stamp != p.stamp) p.scale = t.LossyScale();
      // Checked before the stamp test below, because a field can change on a collider that has not
      // moved.
      if (c.isTrigger != (r.kind == RecordKind::Trigger) || c.Key(p.scale) != p.shapeKey) {
        r.shapeChanged = true;
        MarkComponentChanged(c);
      }
      if (stamp == p.stamp) continue;
      partsMoved = true;
      p.stamp = stamp;
      // Moved by someone else, perhaps re-parented under another body.
      if (OwningBody(c) != (r.kind == RecordKind::Static ? nullptr : r.rigidbody.Get())) MarkComponentChanged(c);
    }
    if (poseStamp == r.poseStamp && !partsMoved) continue;
    r.poseStamp = poseStamp;
    btRigidBody& body = *r.body;
    btTransform pose =
        r.kind == RecordKind::Body ? BodyPose(*r.liveBody) * r.centreOfMass : ColliderPose(*r.parts.front().live);
    body.setWorldTransform(pose);
    if (r.kind == RecordKind::Body && r.shape && r.shape->isCompound()) {
      auto& compound = static_cast<btCompoundShape&>(*r.shape);
      // The pose already includes centreOfMass, so children come out relative to the centre of
      // mass, as CentreOnMass left them.
      btTransform toBody = pose.inverse();
      for (size_t i = 0; i < r.parts.size(); ++i) {
        compound.updateChildTransform(static_cast<int>(i), toBody * ColliderPose(*r.parts[i].live),
                                      i + 1 == r.parts.size());
      }
    }
    // Kinematic bodies keep their old interpolation transform, because Bullet derives their
    // velocity from its distance to the new pose: 0.1 moved in a 0.02 step is a speed of 5.
    if (r.IsDynamic()) {
      body.setInterpolationWorldTransform(pose);
      body.activate();
    }
    // Queries before the next step see the new place too.
    world_->updateSingleAabb(&body);
  }
}

void BulletPhysicsWorld::PrepareBodies(float dt) {
  for (Record* r : bodiesByDepth_) {
    btRigidBody& body = *r->body;
    // Must come before IsDynamic, which reads the applied kinematic flag.
    ApplySettings(*r);
    if (r->IsDynamic() && body.isActive()) {
      const Rigidbody& rb = *r->liveBody;
      // Dividing slows the body without ever reversing it, however large the drag: drag 2 over
      // 0.02 turns a speed of 10 into 10 / 1.04, about 9.6.
      if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + rb.drag * dt));
      if (rb.angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() / (1 + rb.angularDrag * dt));
    }
    // Settled since before the last step: still at rest where that step found it.
    if (!body.isActive() && DynamicsWorld::Settled(body)) continue;
    r->velocityBefore = body.getLinearVelocity();
    r->poseBefore = body.getWorldTransform();
  }
}

void BulletPhysicsWorld::PullPoses() {
  std::vector<Record*>& written = written_;
  written.clear();
  for (Record* r : bodiesByDepth_) {
    // Kinematic bodies are placed by their transforms, and sleeping ones have not moved.
    if (!r->IsDynamic() || !r->body->isActive()) continue;
    // Undoes the centre offset: simulated at x = 11 with an offset of 1, the object belongs at x =
    // 10.
    btTransform pose = r->body->getWorldTransform() * r->centreOfMassInverse;
    r->poseTransform->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    written.push_back(r);
  }
  // Only after every write: a parent body's write moves its child bodies' transforms too.
  for (Record* r : written) {
    // Without fresh stamps the next sync would take these writes for outside moves and wake the
    // bodies. Records not written here keep their old stamps, so a trigger or kinematic body under
    // a moving parent is pushed to its new place at the next sync.
    r->poseStamp = r->poseTransform->HierarchyStamp();
    for (Record::Part& p : r->parts)
      p.stamp = p.transform == r->poseTransform ? r->poseStamp : p.transform->HierarchyStamp();
  }
}

void BulletPhysicsWorld::Step(float fixedDeltaTime) {
  SyncTransforms();
  PrepareBodies(fixedDeltaTime);
  SyncJointSettings();
  // With zero substeps Bullet takes one step of exactly this length instead of cutting it into its
  // own fixed ones.
  world_->stepSimulation(fixedDeltaTime, 0);
  PullPoses();
  TrackTouches();
}

}  // namespace rubble
