/*
 * Looks up the rectangle on each call and clamps the colour only in the returned copy, so the
 * stored colour keeps values outside 0..1.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rubble {

RectTransform* Graphic::Rect() const {
  return Owner().GetComponent<RectTransform>();
}

Color Graphic::DrawnColor() const {
  auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {unit(color.r), unit(color.g), unit(color.b), unit(color.a)};
}

}  // namespace rubble
