#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// The finger overlay: follows the pointer while it is pressed and shows the pressed or the
/// lifted finger. Also keeps the player's gamer tag in the preferences.
class FingerPressManager : public Component {
 public:
  static constexpr std::string_view TypeName = "FingerPressManager";

  /// The overlay that follows the pointer, placed in screen pixels.
  Ref<GameObject> finger;
  /// Shown while the pointer is not pressed.
  Ref<GameObject> fingerUp;
  /// Shown while the pointer is pressed.
  Ref<GameObject> fingerDown;

  /// The stored gamer tag, or "Player" when none has been stored.
  std::string playerGamerTag() const;
  /// Stores the gamer tag.
  void playerGamerTag(const std::string& tag);

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("finger", &FingerPressManager::finger), Field("fingerUp", &FingerPressManager::fingerUp),
                      Field("fingerDown", &FingerPressManager::fingerDown)};
  }
};

}  // namespace rubble
