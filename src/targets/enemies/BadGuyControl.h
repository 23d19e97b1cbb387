#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Counts an enemy's death once: the level gets its points and one enemy fewer stands.
class BadGuyControl : public Component {
 public:
  static constexpr std::string_view TypeName = "BadGuyControl";

  /// The death has been counted.
  bool isDead = false;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{PrivateField("value", &BadGuyControl::value), Field("isDead", &BadGuyControl::isDead)};
  }

 private:
  int value = 0;
};

}  // namespace rubble
