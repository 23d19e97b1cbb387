#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
struct Contact;

/// An object that comes apart when hit: its whole parts disappear and loose copies of them, each
/// with a body of its own, appear and are kicked away. Every hard enough contact kicks them again.
class PartsFlyOff : public Component {
 public:
  static constexpr std::string_view TypeName = "PartsFlyOff";

  /// Whole parts, hidden by a hit.
  std::vector<Ref<GameObject>> toHide;
  /// Loose parts with bodies: hidden at the start, shown and kicked by a hit.
  std::vector<Ref<GameObject>> toShow;

  void OnStart();
  void OnContactBegin(const Contact& contact);

  static constexpr auto Fields() {
    return std::tuple{Field("toHide", &PartsFlyOff::toHide), Field("toShow", &PartsFlyOff::toShow)};
  }
};

}  // namespace rubble
