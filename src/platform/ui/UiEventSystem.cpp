/*
 * Hit-tests the UI by walking the draw order backwards, and pairs a press with a later release to
 * make a click. ProcessPointer keeps the handler found at the press in pressed_, possibly over
 * many frames, then looks again at the release and compares the two.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/ClickHandler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiOrder.h"

namespace rubble {

std::vector<Graphic*> UiEventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<Graphic*> drawn = GraphicsInDrawOrder(Engine::Current().GetWorld());
  std::vector<Graphic*> hits;
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* graphic = *it;
    const RectTransform* rect = graphic->Rect();
    if (graphic->raycastTarget && rect && rect->Contains(screenPoint)) hits.push_back(graphic);
  }
  return hits;
}

bool UiEventSystem::IsPointerOverUIElement() const {
  return !RaycastAll(Engine::Current().GetInput().PointerPosition()).empty();
}

// Only the topmost hit is followed upwards, so a raycast target with no handler on it or above it
// blocks the handlers of elements drawn behind it.
Ref<Component> UiEventSystem::HandlerAt(Vector2 screenPoint) const {
  std::vector<Graphic*> hits = RaycastAll(screenPoint);
  if (hits.empty()) return {};
  for (const Transform* t = &hits.front()->GetTransform(); t; t = t->Parent()) {
    for (const auto& component : t->Owner().Components()) {
      if (dynamic_cast<ClickHandler*>(component.get()) && component->IsActiveAndEnabled()) return component.get();
    }
  }
  return {};
}

void UiEventSystem::ProcessPointer(Engine& engine) {
  const Input& input = engine.GetInput();
  // The press is taken before the release, so a tap that begins and ends within one frame still
  // clicks.
  if (input.PointerPressedThisFrame()) pressed_ = HandlerAt(input.PointerPosition());
  if (!input.PointerReleasedThisFrame()) return;
  Ref<Component> pressed = pressed_;
  // Forgotten before the click is delivered, so one press gives at most one click.
  pressed_.Reset();
  if (pressed && HandlerAt(input.PointerPosition()) == pressed) dynamic_cast<ClickHandler&>(*pressed).OnPointerClick();
}

}  // namespace rubble
