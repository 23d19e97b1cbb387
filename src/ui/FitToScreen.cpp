#include "ui/FitToScreen.h"

#include <algorithm>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rubble {

void FitToScreen::OnFrame() {
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  std::optional<UiPlacement> parent = ParentPlacement(Owner());
  if (!rect || !parent) return;
  // Both sizes in the parent's layout units; the panel's own scale is not part of its rectangle.
  Vector2 parentSize = parent->rect.Size();
  Vector2 stretch = rect->anchorMax - rect->anchorMin;
  Vector2 own{rect->sizeDelta.x + parentSize.x * stretch.x, rect->sizeDelta.y + parentSize.y * stretch.y};
  Vector2 room = parentSize * (1 - 2 * margin);
  if (!(own.x > 0) || !(own.y > 0)) return;
  float scale = std::min({1.0f, room.x / own.x, room.y / own.y});
  GetTransform().SetLocalScale({scale, scale, 1});
}

}  // namespace rubble
