#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"
#include "platform/reflect/SceneCall.h"

namespace rubble {

/// What the chest gives: `coins` at once in plain mode, or `videoCoins` once a rewarded video the
/// chest asked for has had its reward counted in the save record, followed by the `onRewarded`
/// calls (opening the chest, say). Coins go through the bank, and a paid chest is marked taken
/// for the saved level so that it is not offered again.
class ChestRewardGranter : public Component {
 public:
  static constexpr std::string_view TypeName = "ChestRewardGranter";

  int32_t coins = 100;
  int32_t videoCoins = 300;
  /// The reward tag the rewarded video is shown with.
  int32_t rewardType = 1;
  std::vector<SceneCall> onRewarded;

  /// Deposits `coins`.
  void grantCoins();
  /// Asks for a rewarded video and waits for its reward to be counted.
  void showRewardedVideo();
  /// The open button: in the panel's rewarded-video mode it asks for the video and the chest opens
  /// on the reward; in plain mode the chest opens and pays at once.
  void openPressed();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("coins", &ChestRewardGranter::coins),
                      Field("videoCoins", &ChestRewardGranter::videoCoins),
                      Field("rewardType", &ChestRewardGranter::rewardType),
                      Field("onRewarded", &ChestRewardGranter::onRewarded),
                      PrivateField("waiting", &ChestRewardGranter::waiting),
                      PrivateField("countAtRequest", &ChestRewardGranter::countAtRequest)};
  }
  static constexpr auto Methods() {
    return std::tuple{Method("grantCoins", &ChestRewardGranter::grantCoins),
                      Method("showRewardedVideo", &ChestRewardGranter::showRewardedVideo),
                      Method("openPressed", &ChestRewardGranter::openPressed)};
  }

 private:
  void Deposit(int32_t amount);

  bool waiting = false;
  /// The saved reward count when the video was asked for.
  int32_t countAtRequest = 0;
};

}  // namespace rubble
