#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

struct Contact;

/// On an object whose landing should be felt, such as a dropped follow-up: its first hard impact
/// shakes the camera in proportion to the impact and gives a heavy haptic.
class SpecialControl : public Component {
 public:
  static constexpr std::string_view TypeName = "SpecialControl";

  void OnContactBegin(const Contact& contact);

  static constexpr auto Fields() { return std::tuple{PrivateField("done", &SpecialControl::done)}; }

 private:
  bool done = false;
};

}  // namespace rubble
