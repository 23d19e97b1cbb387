#include "platform/physics/bullet/DynamicsWorld.h"

namespace rubble {
namespace {

// How far an object has settled, kept in its third user index. A body asleep with no velocity
// is predicted to stay where it is, every step the same; once that prediction is made, and its
// box worked out from it, both stay what Bullet would work out again until the body wakes
// (which every change to it does: a push, a move, a new velocity). Any other value: not settled.
constexpr int kPredictedAtRest = 0x5e771e1;
constexpr int kSettled = 0x5e771e2;

bool AtRest(const btRigidBody& body) {
  const btVector3& v = body.getLinearVelocity();
  const btVector3& w = body.getAngularVelocity();
  return v.x() == 0 && v.y() == 0 && v.z() == 0 && w.x() == 0 && w.y() == 0 && w.z() == 0;
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), broadphase_(broadphase) {}

bool DynamicsWorld::Settled(const btCollisionObject& object) {
  return object.getUserIndex3() == kSettled;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  // A new broadphase entry holds the shape's bare box, not yet the one a step gives it.
  object->setUserIndex3(0);
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    bool asleep = !body->isActive();
    if (asleep && body->getUserIndex3() == kSettled) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    body->setUserIndex3(asleep && AtRest(*body) ? kPredictedAtRest : 0);
  }
}

void DynamicsWorld::updateAabbs() {
  // Every box, as Bullet updates them all (a box left alone would move the broadphase's entry
  // to its other tree, and with it the order pairs are found in). A settled object's box is the
  // one it holds, so its update comes down to the broadphase's bookkeeping of when it was seen.
  for (int i = 0; i < m_collisionObjects.size(); i++) {
    btCollisionObject* object = m_collisionObjects[i];
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    if (!object->isActive() && object->getUserIndex3() == kSettled && proxy->stage != btDbvtBroadphase::STAGECOUNT) {
      btDbvtBroadphase& bp = *broadphase_;
      ++bp.m_updates_call;
      btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
      if (proxy->links[0]) {
        proxy->links[0]->links[1] = proxy->links[1];
      } else {
        from = proxy->links[1];
      }
      if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
      btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
      proxy->stage = bp.m_stageCurrent;
      proxy->links[0] = nullptr;
      proxy->links[1] = to;
      if (to) to->links[0] = proxy;
      to = proxy;
      continue;
    }
    updateSingleAabb(object);
    if (object->isActive() || object->getActivationState() == DISABLE_SIMULATION) {
      object->setUserIndex3(0);
    } else if (object->isStaticOrKinematicObject() || object->getUserIndex3() == kPredictedAtRest) {
      object->setUserIndex3(kSettled);
    }
  }
}

void DynamicsWorld::RemoveEveryObject() {
  // One object at a time, Bullet walks every pair left for each removal and searches the body
  // list from its start: quadratic in a level's blocks. With every pair dropped first (the last
  // each time, which moves nothing) and the lists emptied from their ends, each removal is cheap.
  // Nothing that outlives an empty world depends on the order in which it was emptied.
  btOverlappingPairCache& pairs = *getBroadphase()->getOverlappingPairCache();
  btBroadphasePairArray& array = pairs.getOverlappingPairArray();
  while (array.size() > 0) {
    btBroadphasePair& last = array[array.size() - 1];
    pairs.removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, getDispatcher());
  }
  m_nonStaticRigidBodies.resize(0);
  while (m_collisionObjects.size() > 0)
    btCollisionWorld::removeCollisionObject(m_collisionObjects[m_collisionObjects.size() - 1]);
}

}  // namespace rubble
