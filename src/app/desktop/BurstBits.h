#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace rubble::desktop {

/// One bit of a particle burst as drawn: the centre and side of a small cube.
struct BurstBit {
  Vector3 position;
  float size = 0;
};

/// Where the bits of a burst are `age` seconds after it was made at `origin`. Each bit's direction
/// and speed come from `seed` alone, so a burst looks the same on every frame it is drawn; bits fly
/// out at up to `speed`, fall under gravity, and shrink to nothing at `lifetime`.
std::vector<BurstBit> BurstBits(uint64_t seed, int count, Vector3 origin, float speed, float size, float lifetime,
                                float age);

}  // namespace rubble::desktop
