#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/render/Animator.h"

namespace rubble {

/// Plays a standing enemy's idle animations: one chosen at the start, then a random one each time
/// the idle clock, which runs at a randomly varying pace, passes 3.
class BadGuyAnimation : public Component {
 public:
  static constexpr std::string_view TypeName = "BadGuyAnimation";

  /// The idle animation to trigger at the next frame: 1 to 4, or 0 for none.
  int i = 0;
  /// The idle clock.
  float timer = 0;
  /// The idle animation to trigger in the first frame (1 to 4), or 0.
  int startSpecific = 0;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{PrivateField("anim", &BadGuyAnimation::anim), Field("i", &BadGuyAnimation::i),
                      Field("timer", &BadGuyAnimation::timer), Field("startSpecific", &BadGuyAnimation::startSpecific)};
  }

 private:
  Ref<Animator> anim;
};

}  // namespace rubble
