#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rubble {

class AudioBackend;

/// Short one-shot sounds by clip name, played beside the music. A gate set by the game (the
/// player's sound switch) is asked at every play; what passes is recorded and handed to the
/// audio backend, if there is one.
class SoundEffects {
 public:
  using Gate = std::function<bool()>;

  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  /// Replaces the gate; without one every play passes.
  void SetGate(Gate gate) { gate_ = std::move(gate); }

  /// Plays `clip` once at `volume` (0..1, clamped). Nothing is played or recorded while the gate
  /// says no.
  void Play(std::string_view clip, float volume = 1);

  /// Every clip played so far this run, in order.
  const std::vector<std::string>& Played() const { return played_; }

 private:
  AudioBackend* backend_ = nullptr;
  Gate gate_;
  std::vector<std::string> played_;
};

}  // namespace rubble
