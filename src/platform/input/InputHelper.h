#pragma once

#include <vector>

#include "platform/input/Input.h"

namespace rubble {

/// The game's way to the device's touches.
class InputHelper {
 public:
  /// A new list of the current touches, in the order the engine reports them; empty when no
  /// finger is down.
  static std::vector<Touch> GetTouches();
};

}  // namespace rubble
