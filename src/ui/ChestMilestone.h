#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Offers the reward chest once the success panel of every `every`-th level shows: in
/// rewarded-video mode when a video is ready, otherwise as plain coins.
class ChestMilestone : public Component {
 public:
  static constexpr std::string_view TypeName = "ChestMilestone";

  int every = 5;
  int coins = 100;
  Ref<GameObject> successPanel;
  Ref<GameObject> chestPanel;

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("every", &ChestMilestone::every), Field("coins", &ChestMilestone::coins),
                      Field("successPanel", &ChestMilestone::successPanel),
                      Field("chestPanel", &ChestMilestone::chestPanel)};
  }

 private:
  bool offered_ = false;
};

}  // namespace rubble
