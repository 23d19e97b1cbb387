#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class Animator;
class Button;
class GameObject;
class Text;

/// The reward chest: its caption, its open button in plain or rewarded-video mode, and the opening
/// that holds the chest for 0.5 s while it opens, shrinks it away in 0.2 s and shows the reward.
/// It grants nothing itself; scene calls drive it.
class ChestPanelController : public Component {
 public:
  static constexpr std::string_view TypeName = "ChestPanelController";

  Ref<Animator> chest;
  Ref<Button> chestBTN;
  Ref<Text> chestBTNLabel;
  Ref<Text> chestRewardLabel;
  Ref<GameObject> reward;
  Ref<GameObject> chestRewardCashImage;
  Ref<GameObject> chestRewardReferenceImage;
  std::string purpleBTNSprite;
  std::string greenBTNSprite;
  std::string grayBTNSprite;

  /// Closed chest, plain "Open" button, reward hidden.
  void reset();
  /// The button asks for a rewarded video: its label starts with the video sprite.
  void setRVMode();
  void setBestprize();
  /// A sum of coins, or an unlock when `cash` is negative.
  void setIsCash(int cash);
  void setOpened();

  /// In rewarded-video mode the button is purple while a video is ready and grey while not.
  void OnFrame();
  /// Whether the open button asks for a rewarded video: its label holds the video sprite.
  bool InRewardedVideoMode() const;

  static constexpr auto Fields() {
    return std::tuple{Field("chest", &ChestPanelController::chest),
                      Field("chestBTN", &ChestPanelController::chestBTN),
                      Field("chestBTNLabel", &ChestPanelController::chestBTNLabel),
                      Field("chestRewardLabel", &ChestPanelController::chestRewardLabel),
                      Field("reward", &ChestPanelController::reward),
                      Field("chestRewardCashImage", &ChestPanelController::chestRewardCashImage),
                      Field("chestRewardReferenceImage", &ChestPanelController::chestRewardReferenceImage),
                      Field("purpleBTNSprite", &ChestPanelController::purpleBTNSprite),
                      Field("greenBTNSprite", &ChestPanelController::greenBTNSprite),
                      Field("grayBTNSprite", &ChestPanelController::grayBTNSprite)};
  }
  static constexpr auto Methods() {
    return std::tuple{
        Method("reset", &ChestPanelController::reset), Method("setRVMode", &ChestPanelController::setRVMode),
        Method("setBestprize", &ChestPanelController::setBestprize),
        Method("setIsCash", &ChestPanelController::setIsCash), Method("setOpened", &ChestPanelController::setOpened)};
  }

 private:
  void SetButtonSprite(const std::string& sprite);
  void SetCaption(const std::string& caption);
  void ShowCashPicture(bool cash);
  /// The last steps of an opening: shrink the chest away, then hide it at `restScale`.
  void ShrinkChest(Vector3 restScale);
  void RevealReward(Vector3 restScale);
};

}  // namespace rubble
