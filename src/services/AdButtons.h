#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Lets a level's controls reach the ad service, which lives on the kept-alive services object
/// of the splash and so is out of reach of a level's own scene calls.
class AdButtons : public Component {
 public:
  static constexpr std::string_view TypeName = "AdButtons";

  void ShowInterstitial();
  void ShowRewardedVideo(int rewardType);
  void SetBannerActive(bool isActive);

  static constexpr auto Methods() {
    return std::tuple{Method("ShowInterstitial", &AdButtons::ShowInterstitial),
                      Method("ShowRewardedVideo", &AdButtons::ShowRewardedVideo),
                      Method("SetBannerActive", &AdButtons::SetBannerActive)};
  }
};

}  // namespace rubble
