#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Rides on a camera pose anchor: how fast the camera rig eases toward that pose.
class CamFollowSpeed : public Component {
 public:
  static constexpr std::string_view TypeName = "CamFollowSpeed";

  /// The speed of an anchor that has no CamFollowSpeed of its own.
  static constexpr float kDefaultSpeed = 5;

  /// Fraction of the remaining way covered per second of game time.
  float speed = kDefaultSpeed;

  static constexpr auto Fields() { return std::tuple{Field("speed", &CamFollowSpeed::speed)}; }
};

}  // namespace rubble
