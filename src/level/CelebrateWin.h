#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// A burst of stars the moment the level is won, where the main camera looks: the win shows in the
/// world before the success panel comes up.
class CelebrateWin : public Component {
 public:
  static constexpr std::string_view TypeName = "CelebrateWin";

  /// Template of the burst.
  Ref<GameObject> burst;
  /// How far ahead of the main camera it bursts, in world units.
  float distance = 12;

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("burst", &CelebrateWin::burst), Field("distance", &CelebrateWin::distance),
                      PrivateField("celebrated", &CelebrateWin::celebrated)};
  }

 private:
  /// The burst came for this win; a level is won once.
  bool celebrated = false;
};

}  // namespace rubble
