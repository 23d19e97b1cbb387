#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Once play reaches the picking stage, pops a random emoji over a random standing enemy every few
/// seconds; the emoji stays where it appeared, and goes early if its enemy dies.
class Emojis : public Component {
 public:
  static constexpr std::string_view TypeName = "Emojis";

  /// The emoji templates to choose from.
  std::vector<Ref<GameObject>> emo;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("emo", &Emojis::emo), PrivateField("timer", &Emojis::timer),
                      PrivateField("timerTarget", &Emojis::timerTarget), PrivateField("lastBg", &Emojis::lastBg),
                      PrivateField("lastEmoj", &Emojis::lastEmoj)};
  }

 private:
  void ShowEmoji();

  float timer = 0;
  /// Seconds of frame time until the next emoji.
  float timerTarget = 0;
  /// The enemy that got the last emoji.
  Ref<GameObject> lastBg;
  Ref<GameObject> lastEmoj;
};

}  // namespace rubble
