#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/render/LineRenderer.h"

namespace rubble {

class GameObject;

/// The launcher's string: a two-point line on its own object, from itself to `target`, redrawn
/// every frame after everything has moved.
class DrawString : public Component {
 public:
  static constexpr std::string_view TypeName = "DrawString";

  /// The far end of the string.
  Ref<GameObject> target;

  void OnStart();
  void OnLateFrame();

  static constexpr auto Fields() {
    return std::tuple{PrivateField("lr", &DrawString::lr), Field("target", &DrawString::target)};
  }

 private:
  Ref<LineRenderer> lr;
};

}  // namespace rubble
