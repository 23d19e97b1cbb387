#pragma once

#include <memory>

#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeInfo.h"

namespace rubble {

class Engine;

/// Lets scene files name the physics components.
void RegisterPhysicsTypes(TypeRegistry& types);

/// The Bullet simulation for this engine. It picks up physics components already in the scene
/// at its first step or query, so it may be set before or after the first scene loads.
std::unique_ptr<PhysicsWorld> CreateBulletPhysicsWorld(Engine& engine);

}  // namespace rubble
