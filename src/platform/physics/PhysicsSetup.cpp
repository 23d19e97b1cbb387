/*
 * Registers the body, collider and joint components with the type registry, and creates the Bullet
 * world behind the PhysicsWorld interface, so that callers need not include any Bullet header
 * themselves.
 */
#include "platform/physics/PhysicsSetup.h"

#include "platform/physics/Joints.h"
#include "platform/physics/bullet/BulletPhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"

namespace rubble {

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Register<Rigidbody>();
  types.Register<BoxCollider>();
  types.Register<SphereCollider>();
  types.Register<CapsuleCollider>();
  types.Register<SpringJoint>();
  types.Register<FixedJoint>();
  types.Register<CharacterJoint>();
}

std::unique_ptr<PhysicsWorld> CreateBulletPhysicsWorld(Engine& engine) {
  return std::make_unique<BulletPhysicsWorld>(engine);
}

}  // namespace rubble
