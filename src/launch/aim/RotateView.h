#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace rubble {

/// Turns and moves its object with finger drags on the upper part of the screen: a vertical drag
/// raises it and moves it forward, a sideways drag turns it about its own up axis.
class RotateView : public Component {
 public:
  static constexpr std::string_view TypeName = "RotateView";

  void OnFrame();
};

}  // namespace rubble
