#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/ui/Text.h"

namespace rubble {

class GameObject;

/// Shows the level score; the level-end instance also lights one to three stars once it has spent
/// five seconds of frame time active with no enemy left, and lights more if the count rises later.
class UILevelScore : public Component {
 public:
  static constexpr std::string_view TypeName = "UILevelScore";

  Ref<Text> levelScore;
  bool isLevelEnd = false;
  /// The three star images, in order, inactive until lit.
  std::vector<Ref<GameObject>> stars;
  /// Frame time spent active with no enemy left.
  float timer = 0;

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("levelScore", &UILevelScore::levelScore), Field("isLevelEnd", &UILevelScore::isLevelEnd),
                      Field("stars", &UILevelScore::stars), Field("timer", &UILevelScore::timer)};
  }

 private:
  void LightStars(int count);
};

}  // namespace rubble
