#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/ui/Text.h"

namespace rubble {

/// Shows the player's coins, read from the save record every frame.
class UICoin : public Component {
 public:
  static constexpr std::string_view TypeName = "UICoin";

  Ref<Text> ui;

  void OnFrame();

  static constexpr auto Fields() { return std::tuple{Field("ui", &UICoin::ui)}; }
};

}  // namespace rubble
