#pragma once

#include <btBulletDynamicsCommon.h>

namespace rubble {

/// Bullet's discrete world with a teardown that costs what it removes.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// Takes every collision object out at once (constraints must be gone already). The world is
  /// left as removing them one by one would leave it.
  void RemoveEveryObject();
};

}  // namespace rubble
