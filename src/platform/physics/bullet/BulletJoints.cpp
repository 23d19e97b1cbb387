/*
 * Builds Bullet constraints for the joint components and keeps them matched to the simulated
 * bodies. BuildJoints runs once ApplyLayout has replaced the bodies: it keeps a record whose two
 * bodies are unchanged and makes the others anew from the poses of that moment. SyncJointSettings
 * carries later changes of a spring's settings into its existing constraint.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/bullet/BulletRecords.h"

namespace rubble {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

/// The rotation that turns +x onto `axis`.
btQuaternion FromXAxis(Vector3 axis) {
  btVector3 to = ToBullet(axis.Normalized());
  if (to.isZero()) return btQuaternion::getIdentity();
  btVector3 from(1, 0, 0);
  return shortestArcQuatNormalize2(from, to);
}

}  // namespace

void BulletPhysicsWorld::RemoveJoints(const std::function<bool(const JointRecord&)>& doomed) {
  std::erase_if(joints_, [&](const std::unique_ptr<JointRecord>& j) {
    if (!doomed(*j)) return false;
    // The world holds only a raw pointer, so the constraint must leave it before erasing the
    // record frees it.
    world_->removeConstraint(j->constraint.get());
    return true;
  });
}

void BulletPhysicsWorld::BuildJoints() {
  // Joints whose bodies were kept stay as they are, so that they keep the rest pose they began with.
  std::vector<Joint*> active;
  for (const Ref<Joint>& ref : jointComponents_) {
    if (Joint* joint = ref.Get(); joint && joint->IsActiveAndEnabled()) active.push_back(joint);
  }
  // DescribeChanges appends a changed joint without checking whether it is already listed.
  SortByJoinOrderAndDropRepeats(active);
  jointComponents_.assign(active.begin(), active.end());
  RemoveJoints(
      [&](const JointRecord& j) { return std::find(active.begin(), active.end(), j.joint.Get()) == active.end(); });
  for (Joint* joint : active) {
    Rigidbody* own = joint->Owner().GetComponent<Rigidbody>();
    btRigidBody* a = own ? BodyOf(*own) : nullptr;
    Rigidbody* connected = joint->connectedBody.Get();
    btRigidBody* b = connected ? BodyOf(*connected) : nullptr;
    // Bullet's shared fixed body stands for the world, so a joint without a connectedBody still
    // has an address to compare below.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto existing = std::find_if(joints_.begin(), joints_.end(),
                                 [&](const std::unique_ptr<JointRecord>& j) { return j->joint.Get() == joint; });
    if (existing != joints_.end()) {
      // Comparing addresses is enough because ApplyLayout has already dropped the joints of the
      // bodies it removed.
      if ((*existing)->a == a && (*existing)->b == &other) continue;
      world_->removeConstraint((*existing)->constraint.get());
      joints_.erase(existing);
    }
    // The component stays listed, so a joint that lacks a body now is tried again at the next
    // rebuild.
    if (!a || (connected && !b)) continue;
    const btTransform& poseA = a->getWorldTransform();
    btTransform poseB = b ? b->getWorldTransform() : btTransform::getIdentity();

    Vector3 worldAnchor = joint->GetTransform().TransformPoint(joint->anchor);
    // Done once per joint: a rebuild after the bodies have moved keeps the first connectedAnchor,
    // so a stretched spring stays stretched.
    if (joint->autoConfigureConnectedAnchor && !joint->anchorConfigured_) {
      joint->connectedAnchor = connected ? connected->GetTransform().InverseTransformPoint(worldAnchor) : worldAnchor;
      joint->anchorConfigured_ = true;
    }
    Vector3 worldConnected =
        connected ? connected->GetTransform().TransformPoint(joint->connectedAnchor) : joint->connectedAnchor;

    auto record = std::make_unique<JointRecord>();
    record->joint = joint;
    record->a = a;
    record->b = &other;
    if (auto* spring = dynamic_cast<SpringJoint*>(joint)) {
      // Both frames start aligned with the world's axes, so the springs pull along the offset.
      btTransform frameA(poseA.getRotation().inverse(), poseA.inverse() * ToBullet(worldAnchor));
      btTransform frameB(poseB.getRotation().inverse(), poseB.inverse() * ToBullet(worldConnected));
      auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, other, frameA, frameB);
      // A lower limit above the upper one leaves the axis free.
      c->setLinearLowerLimit(btVector3(1, 1, 1));
      c->setLinearUpperLimit(btVector3(-1, -1, -1));
      c->setAngularLowerLimit(btVector3(1, 1, 1));
      c->setAngularUpperLimit(btVector3(-1, -1, -1));
      // Axes 0 to 2 are the linear ones. Equilibrium at 0 rests the spring where the anchors meet;
      // with spring 10, an offset of 2 pulls with 20.
      for (int axis = 0; axis < 3; ++axis) {
        c->enableSpring(axis, true);
        c->setStiffness(axis, spring->spring);
        c->setDamping(axis, spring->damper);
        c->setEquilibriumPoint(axis, 0);
      }
      record->appliedSpring = spring->spring;
      record->appliedDamper = spring->damper;
      record->constraint = std::move(c);
    } else if (dynamic_cast<FixedJoint*>(joint)) {
      // The second frame is a's pose as seen from b, so the constraint is met from the start:
      // unrotated bodies at x = 3 and x = 1 give an offset of 2.
      record->constraint =
          std::make_unique<btFixedConstraint>(*a, other, btTransform::getIdentity(), poseB.inverse() * poseA);
    } else if (auto* limb = dynamic_cast<CharacterJoint*>(joint)) {
      btQuaternion axisInA = FromXAxis(limb->axis);
      btTransform frameA(axisInA, poseA.inverse() * ToBullet(worldAnchor));
      // Both frames coincide at the start, so swing and twist are measured from the pose at
      // building; connectedAnchor plays no part here.
      btTransform frameB = poseB.inverse() * poseA * frameA;
      auto c = std::make_unique<btConeTwistConstraint>(*a, other, frameA, frameB);
      float swing = limb->swingLimit * kRadiansPerDegree;
      c->setLimit(swing, swing, limb->twistLimit * kRadiansPerDegree);
      record->constraint = std::move(c);
    } else {
      continue;
    }
    world_->addConstraint(record->constraint.get(), true);
    joints_.push_back(std::move(record));
  }
}

void BulletPhysicsWorld::SyncJointSettings() {
  for (auto& j : joints_) {
    auto* spring = dynamic_cast<SpringJoint*>(j->joint.Get());
    // Unchanged springs are skipped, as the wake-up below would otherwise keep their bodies from
    // ever staying asleep.
    if (!spring || (spring->spring == j->appliedSpring && spring->damper == j->appliedDamper)) continue;
    // The cast holds because BuildJoints makes this constraint type for a SpringJoint.
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*j->constraint);
    for (int axis = 0; axis < 3; ++axis) {
      c.setStiffness(axis, spring->spring);
      c.setDamping(axis, spring->damper);
    }
    j->appliedSpring = spring->spring;
    j->appliedDamper = spring->damper;
    // A sleeping body ignores a changed spring until it is woken.
    c.getRigidBodyA().activate(true);
    c.getRigidBodyB().activate(true);
  }
}

}  // namespace rubble
