#include "platform/ui/Button.h"

#include "platform/runtime/Engine.h"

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
  if (!interactable) return;
  if (!clickSound.empty()) GetEngine().GetSoundEffects().Play(clickSound);
  Click();
}

}  // namespace rubble
