#include "ui/ChestRewardGranter.h"

#include "data/Bank.h"
#include "data/DataManager.h"
#include "platform/runtime/Engine.h"
#include "services/AdvertisingManager.h"
#include "ui/ChestPanelController.h"

namespace rubble {

void ChestRewardGranter::grantCoins() {
  Deposit(coins);
}

void ChestRewardGranter::showRewardedVideo() {
  AdvertisingManager* ads = AdvertisingManager::instance.Get();
  if (!ads) return;
  // A request while no video is ready shows nothing, so there is nothing to wait for. The count is
  // noted before the show, so that only a reward counted after this request pays out.
  if (ads->isRVReady()) {
    countAtRequest = DataManager::saveData.rewardedVideoCount;
    waiting = true;
  }
  ads->showRewardedVideo(static_cast<RVReward>(rewardType));
}

void ChestRewardGranter::openPressed() {
  ChestPanelController* panel = Owner().GetComponent<ChestPanelController>();
  if (panel && panel->InRewardedVideoMode()) {
    showRewardedVideo();
    return;
  }
  if (panel) panel->setOpened();
  grantCoins();
}

void ChestRewardGranter::OnFrame() {
  if (!waiting || DataManager::saveData.rewardedVideoCount <= countAtRequest) return;
  waiting = false;
  Deposit(videoCoins);
  std::vector<SceneCall> calls = onRewarded;
  for (const SceneCall& call : calls)
    call.Invoke();
}

void ChestRewardGranter::Deposit(int32_t amount) {
  if (Bank* bank = Bank::instance.Get()) bank->transaction(BankTransaction::Deposit, amount);
  DataManager::levelRecords.MarkChestTaken(DataManager::saveData.level, GetEngine().GetLog());
}

}  // namespace rubble
