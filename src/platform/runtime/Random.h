#pragma once

#include <cstdint>
#include <random>

#include "platform/math/Vector.h"

namespace rubble {

/// The game's one source of random numbers; seeded once so that a run can be repeated.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }

  /// A float in [0, 1].
  float Value();
  /// A float in [min, max], both ends included.
  float Range(float min, float max);
  /// An int in [min, max): the upper end is left out; min when the range is empty.
  int Range(int min, int max);
  /// A point inside the sphere of radius 1 around the origin.
  Vector3 InsideUnitSphere();

  /// The number the stream would give next, without drawing it: two streams that agree on it have
  /// (almost surely) drawn the same numbers so far.
  uint64_t Fingerprint() const {
    std::mt19937_64 copy = engine_;
    return copy();
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace rubble
