#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// A button of the level-end panels: next level, replay, or a jump to a given scene.
class LevelEndButtons : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelEndButtons";

  enum class ButtonType : int32_t { Next = 0, Replay = 1, JumpTo = 2 };

  ButtonType type = ButtonType::Next;
  int jumpToNum = 0;

  /// Bound to the click of the button that carries this component.
  void ButtonPressed();

  static constexpr auto Fields() {
    return std::tuple{Field("type", &LevelEndButtons::type), Field("jumpToNum", &LevelEndButtons::jumpToNum)};
  }
  static constexpr auto Methods() { return std::tuple{Method("ButtonPressed", &LevelEndButtons::ButtonPressed)}; }
};

}  // namespace rubble
