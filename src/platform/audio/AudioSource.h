#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class AudioSource;

/// Makes audio sources heard. Headless there is none: sources keep their state and counts only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts the clip from its beginning.
  virtual void Play(const AudioSource& source) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  /// Plays a short clip once beside whatever else plays, at `volume` (0..1). A backend without
  /// effects ignores it.
  virtual void PlayEffect(std::string_view /*clip*/, float /*volume*/) {}
};

/// Plays one clip, by name (a clip the game makes or ships). Play always starts the clip over
/// from its beginning; Stop silences it.
class AudioSource : public Component {
 public:
  static constexpr std::string_view TypeName = "AudioSource";
  static constexpr bool kEngineComponent = true;

  std::string clip;
  bool loop = true;
  float volume = 1;

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  /// How often Play and Stop were called on this source.
  int PlayCount() const { return plays_; }
  int StopCount() const { return stops_; }

  void OnDestroyed();

  static constexpr auto Fields() {
    return std::tuple{Field("clip", &AudioSource::clip), Field("loop", &AudioSource::loop),
                      Field("volume", &AudioSource::volume)};
  }

 private:
  bool playing_ = false;
  int plays_ = 0;
  int stops_ = 0;
};

}  // namespace rubble
