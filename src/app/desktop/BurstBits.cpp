#include "app/desktop/BurstBits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rubble::desktop {
namespace {

constexpr float kGravity = 9.81f;

/// A well-mixed 64-bit step, so that neighbouring seeds give unrelated bits.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

float Unit(uint64_t& state) {
  state = Mix(state);
  return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

std::vector<BurstBit> BurstBits(uint64_t seed, int count, Vector3 origin, float speed, float size, float lifetime,
                                float age) {
  std::vector<BurstBit> bits;
  if (count <= 0 || lifetime <= 0 || age < 0 || age >= lifetime) return bits;
  float left = 1 - age / lifetime;
  uint64_t state = seed;
  bits.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Directions spread over the upper part of a sphere, a little below the horizon too.
    float azimuth = 2 * std::numbers::pi_v<float> * Unit(state);
    float rise = -0.2f + 1.2f * Unit(state);
    float flat = std::sqrt(std::max(0.0f, 1 - rise * rise));
    Vector3 direction{flat * std::cos(azimuth), rise, flat * std::sin(azimuth)};
    float bitSpeed = speed * (0.4f + 0.6f * Unit(state));
    Vector3 position = origin + direction * (bitSpeed * age) + Vector3::Down() * (0.5f * kGravity * age * age);
    bits.push_back({position, size * left});
  }
  return bits;
}

}  // namespace rubble::desktop
