#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class Button;
class GameObject;

/// The HUD's settings button: it shows the settings panel, which starts hidden.
class PrimaryHUDController : public Component {
 public:
  static constexpr std::string_view TypeName = "PrimaryHUDController";

  void OnStart();

  static constexpr auto Fields() {
    // Private to the game's code, but set by the scene.
    return std::tuple{Field("settingsButton", &PrimaryHUDController::settingsButton),
                      Field("SettingsMenu", &PrimaryHUDController::SettingsMenu)};
  }

 private:
  Ref<Button> settingsButton;
  Ref<GameObject> SettingsMenu;
};

}  // namespace rubble
