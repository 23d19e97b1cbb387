#include "platform/runtime/Random.h"

namespace rubble {
namespace {

// Twice the engine's width, for the product below.
__extension__ typedef unsigned __int128 DoubleWide;

}  // namespace

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 lets both 0 and 1 come up.
  uint32_t bits = static_cast<uint32_t>(engine_() >> 40);
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Lemire's multiply-and-reject on the engine's full 64 bits, written out rather than left to
  // std::uniform_int_distribution, whose algorithm each standard library picks for itself: these
  // are the numbers the desktop's library has always drawn, and the browser's library now draws
  // the same, so a kept script plays the same game everywhere.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  DoubleWide product = static_cast<DoubleWide>(engine_()) * span;
  auto low = static_cast<uint64_t>(product);
  if (low < span) {
    const uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      product = static_cast<DoubleWide>(engine_()) * span;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<int>(static_cast<uint64_t>(min) + static_cast<uint64_t>(product >> 64));
}

Vector3 Random::InsideUnitSphere() {
  while (true) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace rubble
