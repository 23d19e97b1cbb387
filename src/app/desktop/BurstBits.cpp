/*
 * Works out how the bits of a burst look at a given age from the seed, the recipe and the age
 * alone, keeping nothing between calls. BurstBits starts its random state from the seed each time
 * and passes it through the helpers bit by bit, so a bit gets the same direction, speed and
 * proportions at every age and moves smoothly from frame to frame. This needs the number and order
 * of draws to stay independent of age: a draw made only at some ages would make all later bits
 * jump.
 */
#include "app/desktop/BurstBits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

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

// Steps the state and gives a number from 0 up to, but not including, 1. Only the top 24 bits are
// used, which a float holds exactly, so rounding cannot reach 1.
float Unit(uint64_t& state) {
  state = Mix(state);
  return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
}

/// A direction over the upper part of a sphere, reaching `below` under the horizon.
Vector3 Direction(uint64_t& state, float below) {
  const float azimuth = 2 * std::numbers::pi_v<float> * Unit(state);
  // Drawing the height evenly spreads directions evenly over the sphere's surface. With below at
  // 0.2 it runs from -0.2 to 1; with 1 it covers the whole sphere.
  const float rise = -below + (1 + below) * Unit(state);
  // Makes the direction's length 1; the max keeps a rise rounded past 1 from giving the root of a
  // negative number.
  const float flat = std::sqrt(std::max(0.0f, 1 - rise * rise));
  return {flat * std::cos(azimuth), rise, flat * std::sin(azimuth)};
}

/// Full size for most of the life, then down to nothing.
float ShrinkAtEnd(float left) {
  // Takes the share of life left: 0.3 or more gives full size, 0.15 gives half.
  return std::min(1.0f, left / 0.3f);
}

// The path of a throw in closed form, at 0.4 to 1 times the recipe's speed. With a full gravity
// share, a bit of age 1 has fallen 4.905 units below its straight line.
BurstBit Thrown(uint64_t& state, const BurstRecipe& recipe, float age, float gravityShare) {
  const Vector3 direction = Direction(state, 0.2f);
  const float speed = recipe.speed * (0.4f + 0.6f * Unit(state));
  BurstBit bit;
  bit.position =
      recipe.origin + direction * (speed * age) + Vector3::Down() * (0.5f * kGravity * gravityShare * age * age);
  return bit;
}

/// A tumble about an axis of its own, a few turns a second.
Quaternion Tumble(uint64_t& state, float age) {
  const Vector3 axis = Direction(state, 1).Normalized();
  const float turnsPerSecond = 1 + 2 * Unit(state);
  // The last draw is a starting angle, so bits are already turned differently at age 0.
  return Quaternion::AngleAxis(360 * turnsPerSecond * age + 360 * Unit(state), axis);
}

/// A soft ball that drifts out at a fraction of the speed, slowing, and rises.
BurstBit Puff(uint64_t& state, const BurstRecipe& recipe, float age, float rise, float swell) {
  // The share of life gone. The division relies on BurstBits having turned away lifetimes of zero
  // or less.
  const float t = age / recipe.lifetime;
  const Vector3 direction = Direction(state, 0.1f);
  const float speed = recipe.speed * (0.3f + 0.7f * Unit(state));
  BurstBit bit;
  bit.shape = PrimitiveShape::Sphere;
  // Slowing as it spreads: the distance eases towards speed x lifetime / 2.
  bit.position = recipe.origin + direction * (speed * age * (1 - t / 2)) + Vector3::Up() * (rise * age);
  // With a swell of 1.6 the last factor grows from 0.5 at the start towards 2.1 at the end.
  const float size = recipe.size * (0.6f + 0.4f * Unit(state)) * (0.5f + swell * t);
  bit.scale = {size, size, size};
  bit.opacity = 1 - t;
  return bit;
}

}  // namespace

BurstKind BurstKindNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, BurstKind>, 7> kNames{{
      {"splinters", BurstKind::Splinters},
      {"shards", BurstKind::Shards},
      {"dust", BurstKind::Dust},
      {"flash", BurstKind::Flash},
      {"fireball", BurstKind::Fireball},
      {"smoke", BurstKind::Smoke},
      {"stars", BurstKind::Stars},
  }};
  for (auto [known, kind] : kNames) {
    if (known == name) return kind;
  }
  // Names must match exactly, case included; an unknown one gives plain bits instead of failing.
  return BurstKind::Bits;
}

std::vector<BurstBit> BurstBits(uint64_t seed, const BurstRecipe& recipe, float age) {
  std::vector<BurstBit> bits;
  // The lifetime itself already counts as over. These checks also keep the division below valid
  // and the count positive.
  if (recipe.count <= 0 || recipe.lifetime <= 0 || age < 0 || age >= recipe.lifetime) return bits;
  const float t = age / recipe.lifetime, left = 1 - t;
  // One flash is enough, whatever the count.
  const int count = recipe.kind == BurstKind::Flash ? 1 : recipe.count;
  uint64_t state = seed;
  bits.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    BurstBit bit;
    switch (recipe.kind) {
      case BurstKind::Bits:
        bit = Thrown(state, recipe, age, 1);
        // Shrinks evenly over the whole life, while splinters, shards and stars hold their size
        // until the last 0.3 of it.
        bit.scale = Vector3::One() * (recipe.size * left);
        break;
      case BurstKind::Splinters:
        bit = Thrown(state, recipe, age, 1);
        bit.rotation = Tumble(state, age);
        bit.scale = Vector3{2.4f, 0.35f, 0.35f} * (recipe.size * ShrinkAtEnd(left));
        break;
      case BurstKind::Shards:
        bit = Thrown(state, recipe, age, 1);
        bit.shape = PrimitiveShape::Quad;
        bit.rotation = Tumble(state, age);
        // The draw varies one side from 0.7 to 1.3 of the size, so shards differ in proportion.
        bit.scale = Vector3{1, 0.7f + 0.6f * Unit(state), 1} * (recipe.size * ShrinkAtEnd(left));
        break;
      case BurstKind::Dust:
        bit = Puff(state, recipe, age, 0.4f, 1.6f);
        break;
      case BurstKind::Smoke:
        bit = Puff(state, recipe, age, 1.5f, 2.2f);
        // Scales the fade Puff has set, so smoke starts at 0.85 and is never fully opaque.
        bit.opacity *= 0.85f;
        break;
      case BurstKind::Fireball:
        bit = Puff(state, recipe, age, 0.8f, 1.4f);
        // From white hot to a dull glow.
        bit.brightness = 1.5f - t;
        break;
      case BurstKind::Flash: {
        bit.shape = PrimitiveShape::Sphere;
        bit.position = recipe.origin;
        // The root makes it grow fastest at first: 0.4 of the size at the start, 1.0 after a
        // quarter of the life, towards 1.6 at the end.
        const float size = recipe.size * (0.4f + 1.2f * std::sqrt(t));
        bit.scale = {size, size, size};
        bit.brightness = 1.6f;
        // Squared to fade early: at half the life only 0.25 is left.
        bit.opacity = left * left;
        break;
      }
      case BurstKind::Stars:
        // Half gravity, so at the same age stars have dropped half as far as other thrown bits.
        bit = Thrown(state, recipe, age, 0.5f);
        bit.shape = PrimitiveShape::Sphere;
        bit.scale = Vector3::One() * (recipe.size * ShrinkAtEnd(left));
        bit.brightness = 1.3f;
        break;
    }
    bits.push_back(bit);
  }
  return bits;
}

}  // namespace rubble::desktop
