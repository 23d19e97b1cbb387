#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Shows the success or the failure panel one second of frame time after the level has ended.
/// A panel once shown stays; both show when a late success follows a failure.
class LevelEndHUD : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelEndHUD";

  Ref<GameObject> success;
  Ref<GameObject> fail;
  Ref<GameObject> worldProgress;

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("success", &LevelEndHUD::success), Field("fail", &LevelEndHUD::fail),
                      Field("worldProgress", &LevelEndHUD::worldProgress),
                      PrivateField("progTimer", &LevelEndHUD::progTimer)};
  }

 private:
  /// Frame time since the level ended.
  float progTimer = 0;
};

}  // namespace rubble
