#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Switches between slow motion and normal time, for binding to a control. In a level the level
/// manager sets the time scale again from the next frame on.
class SlowmoToggler : public Component {
 public:
  static constexpr std::string_view TypeName = "SlowmoToggler";

  void Slowmo(bool slowmo);

  static constexpr auto Methods() { return std::tuple{Method("Slowmo", &SlowmoToggler::Slowmo)}; }
};

}  // namespace rubble
