#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rubble {

/// Sets the frame rate the game aims for and answers whether the pointer is over the UI.
class GameManager : public Component {
 public:
  static constexpr std::string_view TypeName = "GameManager";

  /// The first live game manager; a later one takes over only once that one is destroyed.
  static Ref<GameManager> instance;

  void OnCreate();
  void OnStart();

  /// At least one UI element that pointer raycasts hit lies under the pointer's current position.
  static bool IsPointerOverUIElement();
};

}  // namespace rubble
