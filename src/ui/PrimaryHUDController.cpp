/*
 * Hides the settings panel at start and has the settings button show it.
 */
#include "ui/PrimaryHUDController.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace rubble {

void PrimaryHUDController::OnStart() {
  // The listener keeps its own reference, so it does not need this component to stay alive.
  Ref<GameObject> menu = SettingsMenu;
  if (Button* button = settingsButton.Get()) {
    button->AddListener([menu] {
      if (GameObject* panel = menu.Get()) panel->SetActive(true);
    });
  }
  if (GameObject* panel = SettingsMenu.Get()) panel->SetActive(false);
}

}  // namespace rubble
