/*
 * Dresses the chest panel and runs its opening. Rewarded-video mode has no flag of its own: it is
 * read back from the button's label, so changing that text can change the mode. An opening is a
 * chain of two tweens started by setOpened, with ShrinkChest and RevealReward as their callbacks,
 * and the chest's resting scale is handed along it.
 */
#include "ui/ChestPanelController.h"

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdvertisingManager.h"

namespace rubble {
namespace {

constexpr std::string_view kVideoSprite = "<sprite=2>";
constexpr float kHoldSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.2f;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void ChestPanelController::reset() {
  if (Animator* animator = chest.Get()) {
    // An earlier opening leaves the chest inactive, so it is woken before its animation is set.
    animator->Owner().SetActive(true);
    animator->Play("close");
    animator->SetBool("Open", false);
  }
  if (Text* label = chestBTNLabel.Get()) label->text = "Open";
  SetButtonSprite(greenBTNSprite);
  if (Button* button = chestBTN.Get()) button->Owner().SetActive(true);
  SetActive(reward, false);
}

void ChestPanelController::setRVMode() {
  if (Text* label = chestBTNLabel.Get()) label->text = std::string(kVideoSprite) + " Open";
  SetButtonSprite(purpleBTNSprite);
}

void ChestPanelController::setBestprize() {
  ShowCashPicture(false);
  SetCaption("Best Prize");
}

void ChestPanelController::setIsCash(int cash) {
  // Zero still counts as a sum and shows "0"; -1 shows the reference picture with "unlock".
  if (cash < 0) {
    ShowCashPicture(false);
    SetCaption("unlock");
  } else {
    ShowCashPicture(true);
    SetCaption(std::to_string(cash));
  }
}

void ChestPanelController::setOpened() {
  Animator* animator = chest.Get();
  if (!animator) return;
  Transform& chestTransform = animator->Owner().GetTransform();
  // Read before the chain shrinks the chest to zero, so that RevealReward can put it back for the
  // next opening.
  Vector3 restScale = chestTransform.LocalScale();
  animator->Play("open");
  animator->SetBool("Open", true);
  // The callbacks hold a reference instead of a bare pointer, because the panel may be destroyed
  // while a tween runs; the chain then simply ends.
  Ref<ChestPanelController> self(this);
  // Tweening to the scale it already has holds the chest still while its opening plays.
  GetEngine().GetTweener().ScaleTo(chestTransform, restScale, kHoldSeconds, [self, restScale] {
    if (ChestPanelController* panel = self.Get()) panel->ShrinkChest(restScale);
  });
  // With the button gone, a second press cannot restart the opening halfway and take a half-shrunk
  // scale for the resting one.
  if (Button* button = chestBTN.Get()) button->Owner().SetActive(false);
}

void ChestPanelController::OnFrame() {
  if (!Owner().ActiveInHierarchy() || !InRewardedVideoMode()) return;
  AdvertisingManager* ads = AdvertisingManager::instance.Get();
  // Looked up on each frame, since a video can become ready while the panel is open.
  SetButtonSprite(ads && ads->isRVReady() ? purpleBTNSprite : grayBTNSprite);
}

bool ChestPanelController::InRewardedVideoMode() const {
  const Text* label = chestBTNLabel.Get();
  return label && label->text.find(kVideoSprite) != std::string::npos;
}

void ChestPanelController::SetButtonSprite(const std::string& sprite) {
  Button* button = chestBTN.Get();
  if (!button) return;
  if (Image* image = button->Owner().GetComponent<Image>()) image->sprite = sprite;
}

void ChestPanelController::SetCaption(const std::string& caption) {
  if (Text* label = chestRewardLabel.Get()) label->text = caption;
}

void ChestPanelController::ShowCashPicture(bool cash) {
  SetActive(chestRewardCashImage, cash);
  SetActive(chestRewardReferenceImage, !cash);
}

void ChestPanelController::ShrinkChest(Vector3 restScale) {
  Animator* animator = chest.Get();
  if (!animator) return;
  Ref<ChestPanelController> self(this);
  GetEngine().GetTweener().ScaleTo(animator->Owner().GetTransform(), Vector3::Zero(), kShrinkSeconds,
                                   [self, restScale] {
                                     if (ChestPanelController* panel = self.Get()) panel->RevealReward(restScale);
                                   });
}

void ChestPanelController::RevealReward(Vector3 restScale) {
  if (Animator* animator = chest.Get()) {
    // Hidden before its scale is restored, so that the full-size chest does not show again beside
    // the reward.
    animator->Owner().SetActive(false);
    animator->Owner().GetTransform().SetLocalScale(restScale);
  }
  SetActive(reward, true);
}

}  // namespace rubble
