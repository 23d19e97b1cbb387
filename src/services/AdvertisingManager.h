#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/kit/PublisherKit.h"
#include "platform/reflect/Describe.h"
#include "services/RVReward.h"

namespace rubble {

/// The game's ad service over the publisher kit: starts it, sets the ad rules from remote
/// variables once the mediation service is up, decides whether an interstitial may show, shows
/// rewarded videos, stops the music while an ad is on screen, and counts and reports every ad event.
class AdvertisingManager : public Component {
 public:
  static constexpr std::string_view TypeName = "AdvertisingManager";

  static Ref<AdvertisingManager> instance;

  void OnCreate();
  void OnStart();

  void showIntersitital();
  bool isRVReady() const;
  void showRewardedVideo(RVReward type);
  void SetBannerActive(bool isActive);
  /// For scene controls, which pass whole numbers.
  void ShowRewardedVideoOfType(int type) { showRewardedVideo(static_cast<RVReward>(type)); }

  static constexpr auto Fields() {
    return std::tuple{PrivateField("currentRewardType", &AdvertisingManager::currentRewardType)};
  }
  static constexpr auto Methods() {
    return std::tuple{Method("showIntersitital", &AdvertisingManager::showIntersitital),
                      Method("showRewardedVideo", &AdvertisingManager::ShowRewardedVideoOfType),
                      Method("SetBannerActive", &AdvertisingManager::SetBannerActive)};
  }

  static float LastInterstitialTime() { return lastIntersititalTime; }

 private:
  void OnAdsInitialized();
  void setupRemoteConfig();
  void setupAdCallbacks();
  void OnInterstitialFailedDisplayEvent(const std::string& adUnitId, int32_t errorCode);
  void OnInterstitialDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int32_t errorCode);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward);
  void PauseMusic(bool paused);
  float Now() const;

  std::unique_ptr<ShowRequest> showRewardedAdRequest;
  std::unique_ptr<ShowRequest> showInterAdRequest;
  static float lastIntersititalTime;
  RVReward currentRewardType{};
  static float lastRVTime;
};

}  // namespace rubble
