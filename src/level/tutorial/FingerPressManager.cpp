#include "level/tutorial/FingerPressManager.h"

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"

namespace rubble {
namespace {

constexpr const char* kGamerTagKey = "GamerTag";

}  // namespace

std::string FingerPressManager::playerGamerTag() const {
  return GetEngine().GetPreferences().GetString(kGamerTagKey, "Player");
}

void FingerPressManager::playerGamerTag(const std::string& tag) {
  GetEngine().GetPreferences().SetString(kGamerTagKey, tag);
}

void FingerPressManager::OnFrame() {
  const Input& input = GetEngine().GetInput();
  bool held = input.PointerHeld();
  if (GameObject* up = fingerUp.Get()) up->SetActive(!held);
  if (GameObject* down = fingerDown.Get()) down->SetActive(held);
  if (!held) return;
  if (GameObject* overlay = finger.Get()) {
    Vector2 at = input.PointerPosition();
    // The pointer is in screen pixels and the overlay's canvas is laid out for a phone's width:
    // placed through its layout, the finger sits under the pointer at every window size.
    if (RectTransform* rect = overlay->GetComponent<RectTransform>()) {
      rect->MovePivotTo(at);
    } else {
      overlay->GetTransform().SetPosition({at.x, at.y, 0});
    }
  }
}

}  // namespace rubble
