#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// A projectile that bursts into its pieces shortly after launch. The pieces ride inside it,
/// kinematic and with their colliders off, until the release sends them flying on their own.
class ScatterControl : public Component {
 public:
  static constexpr std::string_view TypeName = "ScatterControl";

  /// The pieces' bodies, on objects below the projectile, released in this order.
  std::vector<Ref<Rigidbody>> pieces;
  /// Seconds of frame time after the launch at which the pieces are released.
  float releaseTimer = 0.1f;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("pieces", &ScatterControl::pieces), Field("releaseTimer", &ScatterControl::releaseTimer),
                      PrivateField("rb", &ScatterControl::rb), PrivateField("launched", &ScatterControl::launched)};
  }

 private:
  void Release();

  Ref<Rigidbody> rb;
  /// The projectile's launched flag as of this frame.
  bool launched = false;
};

}  // namespace rubble
