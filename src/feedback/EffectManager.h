#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/runtime/Sequence.h"

namespace rubble {

/// The haptic operations scenes bind to their controls; each plays only while the player's
/// haptics setting is on. playWin plays a five-pulse pattern on real time.
class EffectManager : public Component {
 public:
  static constexpr std::string_view TypeName = "EffectManager";

  static Ref<EffectManager> instance;

  void OnCreate();

  void playSucsess();
  void playFailure();
  void playWarning();
  void playLightRumble();
  void playMediumRumble();
  void playHeavyRumble();
  void playWin();

  static constexpr auto Methods() {
    return std::tuple{Method("playSucsess", &EffectManager::playSucsess),
                      Method("playFailure", &EffectManager::playFailure),
                      Method("playWarning", &EffectManager::playWarning),
                      Method("playLightRumble", &EffectManager::playLightRumble),
                      Method("playMediumRumble", &EffectManager::playMediumRumble),
                      Method("playHeavyRumble", &EffectManager::playHeavyRumble),
                      Method("playWin", &EffectManager::playWin)};
  }

 private:
  Sequence WinVibrate();
};

}  // namespace rubble
