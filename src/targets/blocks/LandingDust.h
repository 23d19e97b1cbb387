#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Puffs of dust where blocks land hard. Blocks reach it through `instance`; a level without one
/// raises none. A collapsing structure lands many blocks at once, so only `maxPuffs` puffs are in
/// the air together and a landing beyond them raises nothing.
class LandingDust : public Component {
 public:
  static constexpr std::string_view TypeName = "LandingDust";

  static Ref<LandingDust> instance;

  /// The puff template: an object with a ParticleBurst, which removes itself after its lifetime.
  Ref<GameObject> puff;
  /// The speed, in units per second, at which a block must come down onto what it lands on for
  /// dust to rise: a fall of about half a unit, as when a plank topples off its posts.
  float hardLanding = 3;
  /// How many puffs may be in the air at once.
  int maxPuffs = 4;

  void OnCreate();
  /// A puff at `at` when `downwardSpeed` is above `hardLanding` and fewer than `maxPuffs` are in
  /// the air; a harder landing throws its dust faster. True when one was raised.
  bool Raise(Vector3 at, float downwardSpeed);
  /// The same through this level's dust, if it has one.
  static void RaiseAt(Vector3 at, float downwardSpeed);

  static constexpr auto Fields() {
    return std::tuple{Field("puff", &LandingDust::puff), Field("hardLanding", &LandingDust::hardLanding),
                      Field("maxPuffs", &LandingDust::maxPuffs)};
  }

 private:
  /// The puffs raised so far; those whose lifetime is over read as none.
  std::vector<Ref<GameObject>> puffs_;
};

}  // namespace rubble
