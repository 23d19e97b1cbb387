#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/render/MeshRenderer.h"

namespace rubble::desktop {

/// How the bits of a burst look and move, as a ParticleBurst's `kind` names them.
enum class BurstKind { Bits, Splinters, Shards, Dust, Flash, Fireball, Smoke, Stars };

/// The kind a ParticleBurst's `kind` names; Bits (small cubes) for an empty or unknown name.
BurstKind BurstKindNamed(std::string_view name);

/// A burst as made: its kind, how many bits, where, how fast they fly out, how large they start and
/// how long they last.
struct BurstRecipe {
  BurstKind kind = BurstKind::Bits;
  int count = 0;
  Vector3 origin;
  float speed = 0, size = 0, lifetime = 0;
};

/// One bit of a burst as drawn: a primitive shape where it is, turned and sized, with how much of
/// the burst's colour and opacity it shows.
struct BurstBit {
  PrimitiveShape shape = PrimitiveShape::Box;
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  Vector3 scale;
  float brightness = 1, opacity = 1;
};

/// Where the bits of a burst are `age` seconds after it was made, and how they look. Each bit's
/// course comes from `seed` alone, so a burst looks the same on every frame it is drawn and nothing
/// is kept between frames; at and after `lifetime` there are none. Splinters are slivers that tumble
/// and fall, shards flat flakes that do the same, dust and smoke soft balls that swell, drift and
/// fade (smoke rising), a flash one ball that swells fast and fades, a fireball balls that swell
/// and darken, stars and plain bits small pieces thrown out under gravity that shrink away.
std::vector<BurstBit> BurstBits(uint64_t seed, const BurstRecipe& recipe, float age);

}  // namespace rubble::desktop
