#include "ui/SettingsController.h"

#include <array>
#include <utility>

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"

namespace rubble {
namespace {

/// The switches with their saved flags, in the order the panel goes through them.
std::array<std::pair<UISwitch*, bool*>, 3> SwitchesAndFlags(const SettingsController& panel) {
  SaveData& save = DataManager::saveData;
  return {{{panel.rumbleSwitch.Get(), &save.rumbleEnabled},
           {panel.soundSwitch.Get(), &save.soundEnabled},
           {panel.musicSwitch.Get(), &save.musicEnabled}}};
}

}  // namespace

void SettingsController::OnStart() {
  for (auto [control, flag] : SwitchesAndFlags(*this)) {
    if (control) control->Set(*flag, true);
  }
  Ref<GameObject> panel(Owner());
  for (const Ref<Button>& close : closeButtons) {
    if (close)
      close->AddListener([panel] {
        if (GameObject* p = panel.Get()) p->SetActive(false);
      });
  }
  if (Button* consent = gdprBTN.Get()) {
    consent->Owner().SetActive(GetEngine().GetKit().ConsentApplies());
    Ref<SettingsController> self(this);
    consent->AddListener([self] {
      if (SettingsController* s = self.Get()) s->OpenConsentDialog();
    });
  }
}

void SettingsController::OnFrame() {
  checkSwitches();
}

void SettingsController::checkSwitches() {
  for (auto [control, flag] : SwitchesAndFlags(*this)) {
    if (control && *flag != control->Get()) *flag = control->Get();
  }
}

void SettingsController::OpenConsentDialog() {
  Log& log = GetEngine().GetLog();
  // The local publisher kit has no consent dialog to show yet; this is where it opens.
  log.Info("consent dialog requested");
  log.Info("open GDPR");
}

}  // namespace rubble
