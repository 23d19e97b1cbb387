#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class Rigidbody;
struct Contact;

/// A steerable flyer: it keeps moving forward by itself, climbs while a finger is down (less the
/// longer it has been airborne) and slides sideways with horizontal drags. Once the level has
/// failed it stops, is pushed down and tumbles freely.
class MoveMighty : public Component {
 public:
  static constexpr std::string_view TypeName = "MoveMighty";

  /// Forward speed, in units per second.
  float spd = 5;
  /// The own body, taken at start.
  Ref<Rigidbody> rb;
  /// Lift strength: the lift starts at twice this.
  float yStr = 25;
  /// Lift lost while airborne.
  float airDrop = 0;
  /// Touching the ground.
  bool onGround = false;
  /// No finger was down at the last physics step.
  bool drop = false;

  void OnStart();
  void OnFrame();
  void OnPhysicsStep();
  void OnContactBegin(const Contact& contact);
  void OnContactEnd(const Contact& contact);

  static constexpr auto Fields() {
    return std::tuple{Field("spd", &MoveMighty::spd),           Field("rb", &MoveMighty::rb),
                      Field("yStr", &MoveMighty::yStr),         Field("airDrop", &MoveMighty::airDrop),
                      Field("onGround", &MoveMighty::onGround), Field("drop", &MoveMighty::drop)};
  }
};

}  // namespace rubble
