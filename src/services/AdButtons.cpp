/*
 * Forwards each call to the current AdvertisingManager::instance, looked up afresh every time, and
 * does nothing when there is none; the reward number is passed on without a range check.
 */
#include "services/AdButtons.h"

#include "services/AdvertisingManager.h"

namespace rubble {

void AdButtons::ShowInterstitial() {
  if (AdvertisingManager* ads = AdvertisingManager::instance.Get()) ads->showIntersitital();
}

void AdButtons::ShowRewardedVideo(int rewardType) {
  if (AdvertisingManager* ads = AdvertisingManager::instance.Get()) ads->showRewardedVideo(RVReward{rewardType});
}

void AdButtons::SetBannerActive(bool isActive) {
  if (AdvertisingManager* ads = AdvertisingManager::instance.Get()) ads->SetBannerActive(isActive);
}

}  // namespace rubble
