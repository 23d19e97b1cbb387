#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rubble {

/// The level's progress bar, filling as enemies fall, with the current and the next level number.
class LevelProgressMeter : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelProgressMeter";

  Ref<Image> bar;
  /// The bar's fill amount as last set, within 0..1.
  float fill = 0;
  Ref<Text> curr;
  Ref<Text> next;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("bar", &LevelProgressMeter::bar),
                      PrivateField("enemyStart", &LevelProgressMeter::enemyStart),
                      PrivateField("enemyCurr", &LevelProgressMeter::enemyCurr),
                      Field("fill", &LevelProgressMeter::fill),
                      Field("curr", &LevelProgressMeter::curr),
                      Field("next", &LevelProgressMeter::next)};
  }

 private:
  float enemyStart = 0;
  float enemyCurr = 0;
};

}  // namespace rubble
