#include "platform/ui/Button.h"

namespace rubble {

void Button::Click() {
  // Copies, so that a callback that adds listeners or loads content cannot pull them away.
  std::vector<SceneCall> calls = onClick;
  std::vector<std::function<void()>> listeners = listeners_;
  for (const SceneCall& call : calls)
    call.Invoke();
  for (const auto& listener : listeners)
    listener();
}

void Button::OnPointerClick() {
  if (interactable) Click();
}

}  // namespace rubble
