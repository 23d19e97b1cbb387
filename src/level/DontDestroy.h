#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace rubble {

/// Keeps its object alive across scene loads.
class DontDestroy : public Component {
 public:
  static constexpr std::string_view TypeName = "DontDestroy";

  void OnCreate();
};

}  // namespace rubble
