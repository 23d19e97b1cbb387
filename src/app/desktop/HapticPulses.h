#pragma once

#include <vector>

#include "platform/kit/Haptics.h"

namespace rubble::desktop {

/// How a haptic kind shows on a machine that cannot play it: for how long, how big (a share of
/// the screen's height), and in what colour family. Stronger kinds show bigger and longer.
struct PulseLook {
  float seconds = 0;
  float size = 0;
  float r = 1, g = 1, b = 1;
};
PulseLook PulseLookOf(HapticKind kind);

/// The haptic pulses on screen: each kind played starts one, which fades out over its look's time.
/// Times are the engine's real (unscaled) clock, so that slow motion does not stretch them.
class HapticPulses {
 public:
  /// One pulse as it shows at a moment: its look, and how strongly it shows now (1 when it starts,
  /// easing to 0 when it ends).
  struct Shown {
    PulseLook look;
    float strength = 0;
  };

  /// Starts a pulse of `kind` at real time `now`; None shows nothing.
  void Add(HapticKind kind, double now);
  /// The pulses showing at real time `now`, oldest first; forgets those that have ended.
  std::vector<Shown> ShownAt(double now);

 private:
  struct Pulse {
    PulseLook look;
    double start;
  };
  std::vector<Pulse> pulses_;
};

}  // namespace rubble::desktop
