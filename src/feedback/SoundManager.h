#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class AudioSource;

/// The clip name of an effect, as the audio backend knows it and the state dump shows it.
std::string_view SoundEffectClip(int32_t effect);

/// The scene's background music: started with the scene, stopped for ads and started again
/// after them from the beginning of the clip, and following the player's music setting.
class SoundManager : public Component {
 public:
  static constexpr std::string_view TypeName = "SoundManager";

  /// The game's sound effects; each has a clip of the same name (see SoundEffectClip).
  enum class soundEffect : int32_t {
    SoftImpact = 0,
    HardImpact = 1,
    WoodCrack = 2,
    GlassBreak = 3,
    Blast = 4,
    LaunchWhoosh = 5,
    BandSnap = 6,
    KnockOut = 7,
    ButtonClick = 8,
    WinStinger = 9,
    LoseStinger = 10,
  };
  static constexpr int32_t kSoundEffectCount = 11;

  static Ref<SoundManager> instance;

  Ref<AudioSource> bgMusic;

  void OnCreate();
  void OnStart();

  void pauseMusic(bool isPaused);
  void soundSettingsChanged();
  /// Plays an effect at full volume when the player's sound switch (`soundEnabled`) is on.
  void playSound(soundEffect effect);
  /// The same at `volume` (0..1): impacts are louder the harder they hit.
  void PlaySoundAtVolume(soundEffect effect, float volume);

  /// Plays an effect through the scene's sound service, if the scene has one.
  static void Play(soundEffect effect, float volume = 1);

  static constexpr auto Fields() { return std::tuple{Field("bgMusic", &SoundManager::bgMusic)}; }
  static constexpr auto Methods() {
    return std::tuple{Method("pauseMusic", &SoundManager::pauseMusic),
                      Method("soundSettingsChanged", &SoundManager::soundSettingsChanged)};
  }
};

}  // namespace rubble
