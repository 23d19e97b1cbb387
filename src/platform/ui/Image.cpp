#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace rubble {
namespace {

float Unit(float v) {
  return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Clamped on reading as well, since a scene file sets the field without the setter.
float Image::FillAmount() const {
  return Unit(fillAmount_);
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = Unit(amount);
}

UiRect Image::DrawnRect() const {
  const RectTransform* rect = Rect();
  if (!rect) return {};
  UiRect drawn = rect->ScreenRect();
  if (fillMethod == FillMethod::Horizontal) drawn.max.x = drawn.min.x + drawn.Size().x * FillAmount();
  return drawn;
}

}  // namespace rubble
