#include "platform/physics/bullet/DynamicsWorld.h"

namespace rubble {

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
