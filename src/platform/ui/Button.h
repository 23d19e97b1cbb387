#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"
#include "platform/reflect/SceneCall.h"
#include "platform/ui/ClickHandler.h"

namespace rubble {

/// A control that calls back when clicked: the calls its scene file binds, then the listeners that
/// code added. It answers clicks from the pointer while interactable; it needs a raycast target
/// (an image) on its object or below it to be hit.
class Button : public Component, public ClickHandler {
 public:
  static constexpr std::string_view TypeName = "Button";

  bool interactable = true;
  /// The sound a press makes (a clip of the sound effects); empty for a silent button.
  std::string clickSound = "click";
  /// Calls bound in the scene file.
  std::vector<SceneCall> onClick;

  /// Adds a listener for the life of this button; listeners are not copied into clones.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Makes every scene call and then every listener, in the order they were added, whether or not
  /// the button is interactable. Listeners added meanwhile wait for the next click.
  void Click();

  void OnPointerClick() override;

  static constexpr auto Fields() {
    return std::tuple{Field("interactable", &Button::interactable), Field("clickSound", &Button::clickSound),
                      Field("onClick", &Button::onClick)};
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace rubble
