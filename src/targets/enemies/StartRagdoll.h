#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

struct Contact;

/// Rides on an enemy's root: while it stands, the root's body and collider carry an animated model
/// whose limbs are kinematic with their colliders off. A hard enough contact or a long enough push
/// knocks it out, and at its next frame the limbs become a loose ragdoll.
class StartRagdoll : public Component {
 public:
  static constexpr std::string_view TypeName = "StartRagdoll";

  /// Knocked out; the ragdoll switch follows at the next frame.
  bool ragdoll = false;
  /// The switch has been made; there is no way back.
  bool done = false;

  void OnCreate();
  void OnFrame();
  void OnContactBegin(const Contact& contact);

  /// Turns the standing enemy into a ragdoll: the game's other behaviours on the root stop (all
  /// but the ones that count and fade the dead), the limbs fall free and the animator stops.
  void Ragdoll();

  static constexpr auto Fields() {
    return std::tuple{Field("ragdoll", &StartRagdoll::ragdoll), Field("done", &StartRagdoll::done),
                      PrivateField("startPos", &StartRagdoll::startPos),
                      PrivateField("hapticDone", &StartRagdoll::hapticDone)};
  }

 private:
  void SetRigidbodyState(bool state);
  void SetColliderState(bool state);
  void SetAnimatorState(bool state);

  Vector3 startPos;
  bool hapticDone = false;
};

}  // namespace rubble
