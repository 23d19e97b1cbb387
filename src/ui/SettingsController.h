#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "ui/UISwitch.h"

namespace rubble {

class Button;

/// The settings panel: three switches bound to the saved haptics, sound and music flags, the
/// buttons that close it and the one that opens the publisher kit's consent dialog.
class SettingsController : public Component {
 public:
  static constexpr std::string_view TypeName = "SettingsController";

  Ref<UISwitch> rumbleSwitch;
  Ref<UISwitch> soundSwitch;
  Ref<UISwitch> musicSwitch;
  std::vector<Ref<Button>> closeButtons;
  Ref<Button> gdprBTN;

  /// Once, on the panel's first showing: the switches take the saved flags without a slide, and
  /// the buttons get their listeners.
  void OnStart();
  void OnFrame();
  /// Copies each switch's state into its saved flag where they differ.
  void checkSwitches();

  static constexpr auto Fields() {
    return std::tuple{
        Field("rumbleSwitch", &SettingsController::rumbleSwitch),
        Field("soundSwitch", &SettingsController::soundSwitch), Field("musicSwitch", &SettingsController::musicSwitch),
        Field("closeButtons", &SettingsController::closeButtons), Field("gdprBTN", &SettingsController::gdprBTN)};
  }
  static constexpr auto Methods() { return std::tuple{Method("checkSwitches", &SettingsController::checkSwitches)}; }

 private:
  void OpenConsentDialog();
};

}  // namespace rubble
