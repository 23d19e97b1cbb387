#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class Rigidbody;

/// Gives its body an extra constant acceleration on top of the world's gravity.
class AddGravity : public Component {
 public:
  static constexpr std::string_view TypeName = "AddGravity";

  /// The extra acceleration, in units per second squared.
  Vector3 grav;

  void OnStart();
  void OnPhysicsStep();

  static constexpr auto Fields() {
    return std::tuple{Field("grav", &AddGravity::grav), PrivateField("rb", &AddGravity::rb)};
  }

 private:
  Ref<Rigidbody> rb;
};

}  // namespace rubble
