#include "ui/ChestMilestone.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "services/AdvertisingManager.h"
#include "ui/ChestPanelController.h"

namespace rubble {

void ChestMilestone::OnFrame() {
  GameObject* success = successPanel.Get();
  GameObject* chest = chestPanel.Get();
  if (offered_ || !success || !chest || !success->ActiveInHierarchy() || every <= 0) return;
  if (DataManager::saveData.level % every != 0) return;
  offered_ = true;
  chest->SetActive(true);
  ChestPanelController* controller = chest->GetComponent<ChestPanelController>();
  if (!controller) return;
  controller->reset();
  AdvertisingManager* ads = AdvertisingManager::instance.Get();
  if (ads && ads->isRVReady()) {
    controller->setRVMode();
  } else {
    controller->setIsCash(coins);
  }
}

}  // namespace rubble
