/*
 * Works out where a canvas lies on the screen, as a frame (offset and pixels per layout unit) and
 * a rectangle in layout units, on which the placement of the elements below it builds.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"

namespace rubble {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

std::optional<UiPlacement> Canvas::RootPlacement() const {
  if (renderMode == CanvasMode::ScreenSpace) {
    Vector2 screen = GetEngine().ScreenSize();
    if (referenceWidth <= 0 || screen.x <= 0) return ScreenPlacement(screen);
    float scale = screen.x / referenceWidth;
    // Dividing by the scale gives the layout size: a 540 by 960 screen with a reference width of
    // 1080 has scale 0.5 and a layout of 1080 by 1920.
    return UiPlacement{{{0, 0}, {scale, scale}}, {{0, 0}, screen / scale}};
  }
  const Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  Vector3 at = GetTransform().Position();
  Vector3 screen = camera->WorldToScreenPoint(at);
  if (screen.z < camera->nearClipPlane) return std::nullopt;
  // A step along the camera's up keeps the depth, so it measures pixels per world unit there.
  float pixelsPerUnit = camera->WorldToScreenPoint(at + camera->GetTransform().Up()).y - screen.y;
  Vector3 scale = GetTransform().LossyScale();
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};
  if (const auto* rect = Owner().GetComponent<RectTransform>()) {
    size = rect->sizeDelta;
    pivot = rect->pivot;
  }
  // The pivot is the origin: size 200 by 100 with pivot (0.5, 0) spans x from -100 to 100 and y
  // from 0 to 100.
  UiRect rect{Mul(size, pivot) * -1, Mul(size, Vector2{1, 1} - pivot)};
  return UiPlacement{{{screen.x, screen.y}, {pixelsPerUnit * scale.x, pixelsPerUnit * scale.y}}, rect};
}

float Canvas::ViewDepth() const {
  if (renderMode == CanvasMode::ScreenSpace) return 0;
  const Camera* camera = Camera::Main();
  return camera ? camera->WorldToScreenPoint(GetTransform().Position()).z : 0;
}

}  // namespace rubble
