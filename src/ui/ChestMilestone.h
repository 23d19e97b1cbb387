#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Offers the reward chest over the success panel of every `every`-th level, unless that level's
/// chest was taken before: in rewarded-video mode when a video is ready, otherwise as plain coins.
/// The caption shows what the chest's granter pays in that mode.
class ChestMilestone : public Component {
 public:
  static constexpr std::string_view TypeName = "ChestMilestone";

  int every = 5;
  Ref<GameObject> successPanel;
  Ref<GameObject> chestPanel;

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("every", &ChestMilestone::every), Field("successPanel", &ChestMilestone::successPanel),
                      Field("chestPanel", &ChestMilestone::chestPanel)};
  }

 private:
  bool offered_ = false;
};

}  // namespace rubble
