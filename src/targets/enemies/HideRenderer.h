#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace rubble {

/// Hides its own object's renderer when the level starts.
class HideRenderer : public Component {
 public:
  static constexpr std::string_view TypeName = "HideRenderer";

  void OnStart();
};

}  // namespace rubble
