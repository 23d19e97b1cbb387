#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class AudioSource;

/// The scene's background music: started with the scene, stopped for ads and started again
/// after them from the beginning of the clip, and following the player's music setting.
class SoundManager : public Component {
 public:
  static constexpr std::string_view TypeName = "SoundManager";

  /// Sound effects the game could ask for; it has none yet.
  enum class soundEffect : int32_t {};

  static Ref<SoundManager> instance;

  Ref<AudioSource> bgMusic;

  void OnCreate();
  void OnStart();

  void pauseMusic(bool isPaused);
  void soundSettingsChanged();
  /// Plays nothing: the game has no sound effects.
  void playSound(soundEffect effect);

  static constexpr auto Fields() { return std::tuple{Field("bgMusic", &SoundManager::bgMusic)}; }
  static constexpr auto Methods() {
    return std::tuple{Method("pauseMusic", &SoundManager::pauseMusic),
                      Method("soundSettingsChanged", &SoundManager::soundSettingsChanged)};
  }
};

}  // namespace rubble
