#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Shows or hides a panel from a button's click: `target`, or this object when none is set.
class PanelToggle : public Component {
 public:
  static constexpr std::string_view TypeName = "PanelToggle";

  Ref<GameObject> target;

  void Show();
  void Hide();

  static constexpr auto Fields() { return std::tuple{Field("target", &PanelToggle::target)}; }
  static constexpr auto Methods() {
    return std::tuple{Method("Show", &PanelToggle::Show), Method("Hide", &PanelToggle::Hide)};
  }

 private:
  GameObject& Target();
};

}  // namespace rubble
