#include "platform/runtime/Random.h"

namespace rubble {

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
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(engine_);
}

Vector3 Random::InsideUnitSphere() {
  while (true) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace rubble
