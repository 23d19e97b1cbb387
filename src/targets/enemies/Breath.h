#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Bobs a part of a model up and down about where it started, on the time since the level loaded:
/// `amplitude` either way, a full cycle every 2π × `period` seconds.
class Breath : public Component {
 public:
  static constexpr std::string_view TypeName = "Breath";

  float amplitude = 10;
  float period = 5;
  /// Also moves along the local depth axis, by the same amount.
  bool zMov = false;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{PrivateField("startPos", &Breath::startPos), Field("amplitude", &Breath::amplitude),
                      Field("period", &Breath::period), Field("zMov", &Breath::zMov)};
  }

 private:
  Vector3 startPos;
};

}  // namespace rubble
