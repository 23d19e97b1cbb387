#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Shrinks a panel that would not fit inside its parent (a portrait panel in a landscape window,
/// say), so that all of it and every button on it stays on the screen. It never grows one.
class FitToScreen : public Component {
 public:
  static constexpr std::string_view TypeName = "FitToScreen";

  /// The share of the parent's width and height kept free on each side.
  float margin = 0.02f;

  void OnFrame();

  static constexpr auto Fields() { return std::tuple{Field("margin", &FitToScreen::margin)}; }
};

}  // namespace rubble
