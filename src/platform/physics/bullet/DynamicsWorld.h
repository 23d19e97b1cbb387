#pragma once

#include <btBulletDynamicsCommon.h>

namespace rubble {

/// Bullet's discrete world, computing exactly what it computes, but at a cost that follows what
/// moves: a body asleep since the last step keeps the prediction and the bounding box it has
/// instead of working them out again to the same bits, and a teardown costs what it removes.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

  /// Takes every collision object out at once (constraints must be gone already). The world is
  /// left as removing them one by one would leave it.
  void RemoveEveryObject();

  /// Asleep, with the prediction and box it keeps, since before the last step: nothing about it
  /// has changed since then.
  static bool Settled(const btCollisionObject& object);

  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void updateAabbs() override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;

 private:
  btDbvtBroadphase* broadphase_;
};

}  // namespace rubble
