/*
 * Waits until the success panel is visible, then decides a single time whether this level earns a
 * chest, and if so opens and fills in the chest panel.
 */
#include "ui/ChestMilestone.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "services/AdvertisingManager.h"
#include "ui/ChestPanelController.h"
#include "ui/ChestRewardGranter.h"

namespace rubble {

void ChestMilestone::OnFrame() {
  GameObject* success = successPanel.Get();
  GameObject* chest = chestPanel.Get();
  if (offered_ || !success || !chest || !success->ActiveInHierarchy() || every <= 0) return;
  // Set before the level test, so that a level without a chest is settled too.
  offered_ = true;
  int level = DataManager::saveData.level;
  if (level % every != 0 || DataManager::levelRecords.ChestTaken(level)) return;
  chest->SetActive(true);
  ChestPanelController* controller = chest->GetComponent<ChestPanelController>();
  if (!controller) return;
  // Must come before setRVMode, whose label and sprite it would overwrite.
  controller->reset();
  const ChestRewardGranter* granter = chest->GetComponent<ChestRewardGranter>();
  AdvertisingManager* ads = AdvertisingManager::instance.Get();
  bool video = ads && ads->isRVReady();
  if (video) controller->setRVMode();
  if (granter) controller->setIsCash(video ? granter->videoCoins : granter->coins);
}

}  // namespace rubble
