#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Links the Rigidbody on its own object to `connectedBody`, or to a fixed point in the world
/// when that is none. The two linked bodies do not collide with each other.
class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  /// The joint's point in this object's local space.
  Vector3 anchor;
  /// The joint's point in the connected body's local space (world space without one).
  Vector3 connectedAnchor;
  /// Sets connectedAnchor, when the joint is first built, to wherever the anchor then is.
  bool autoConfigureConnectedAnchor = true;

  void OnEnabled();
  void OnDisabled();

 private:
  friend class BulletPhysicsWorld;
  bool anchorConfigured_ = false;
};

/// Pulls the anchor towards the connected anchor with a force of `spring` per unit of distance,
/// slowed by `damper` per unit of speed. Both may change at any time, asleep bodies are woken.
class SpringJoint final : public Joint {
 public:
  static constexpr std::string_view TypeName = "SpringJoint";
  static constexpr bool kEngineComponent = true;
  float spring = 10;
  float damper = 0.2f;

  static constexpr auto Fields() {
    return std::tuple{Field("connectedBody", &SpringJoint::connectedBody),
                      Field("anchor", &SpringJoint::anchor),
                      Field("connectedAnchor", &SpringJoint::connectedAnchor),
                      Field("autoConfigureConnectedAnchor", &SpringJoint::autoConfigureConnectedAnchor),
                      Field("spring", &SpringJoint::spring),
                      Field("damper", &SpringJoint::damper)};
  }
};

/// Holds the two bodies in the pose they had to each other when the joint was built.
class FixedJoint final : public Joint {
 public:
  static constexpr std::string_view TypeName = "FixedJoint";
  static constexpr bool kEngineComponent = true;

  static constexpr auto Fields() { return std::tuple{Field("connectedBody", &FixedJoint::connectedBody)}; }
};

/// A ball joint for ragdoll limbs: the limb swings about the anchor within `swingLimit` degrees
/// of its starting direction along `axis` and twists within `twistLimit` degrees.
class CharacterJoint final : public Joint {
 public:
  static constexpr std::string_view TypeName = "CharacterJoint";
  static constexpr bool kEngineComponent = true;
  /// The limb's length direction in this object's local space.
  Vector3 axis = Vector3::Right();
  float swingLimit = 40;
  float twistLimit = 20;

  static constexpr auto Fields() {
    return std::tuple{Field("connectedBody", &CharacterJoint::connectedBody),
                      Field("anchor", &CharacterJoint::anchor),
                      Field("connectedAnchor", &CharacterJoint::connectedAnchor),
                      Field("autoConfigureConnectedAnchor", &CharacterJoint::autoConfigureConnectedAnchor),
                      Field("axis", &CharacterJoint::axis),
                      Field("swingLimit", &CharacterJoint::swingLimit),
                      Field("twistLimit", &CharacterJoint::twistLimit)};
  }
};

}  // namespace rubble
