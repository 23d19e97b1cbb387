#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace rubble {

class Collider;

/// Sits on an object with a trigger collider: scenery that overlaps the trigger is hidden while it
/// does, so that it never stands between the camera and the play.
class HideBehindScenery : public Component {
 public:
  static constexpr std::string_view TypeName = "HideBehindScenery";

  void OnTriggerEnter(Collider& other);
  void OnTriggerLeave(Collider& other);
};

}  // namespace rubble
