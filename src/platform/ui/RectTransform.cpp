/*
 * Finds where UI elements lie by climbing the hierarchy: Placement asks ParentPlacement, which
 * calls back into Placement for the nearest rectangle above, until a canvas or the bare screen
 * ends the climb. Nothing is cached, so each call sees the present transforms.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"

namespace rubble {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

UiPlacement ScreenPlacement(Vector2 screenSize) {
  return {{}, {{0, 0}, screenSize}};
}

// Objects with neither a canvas nor a rectangle are skipped, so their own transforms do not affect
// the elements below. The canvas is tested first because it starts a layout of its own.
std::optional<UiPlacement> ParentPlacement(const GameObject& object) {
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    const GameObject& above = t->Owner();
    if (const auto* canvas = above.GetComponent<Canvas>()) return canvas->RootPlacement();
    if (const auto* rect = above.GetComponent<RectTransform>()) return rect->Placement();
  }
  return ScreenPlacement(object.GetEngine().ScreenSize());
}

std::optional<UiPlacement> RectTransform::Placement() const {
  if (const auto* canvas = Owner().GetComponent<Canvas>()) return canvas->RootPlacement();
  std::optional<UiPlacement> parent = ParentPlacement(Owner());
  if (!parent) return std::nullopt;
  return PlaceInside(*parent);
}

UiPlacement RectTransform::PlaceInside(const UiPlacement& parent) const {
  Vector2 parentSize = parent.rect.Size();
  Vector2 low = parent.rect.min + Mul(parentSize, anchorMin);
  Vector2 high = parent.rect.min + Mul(parentSize, anchorMax);
  // sizeDelta adds to the span between the anchors: in a parent from 0 to 200, anchors 0.25 and
  // 0.75 span 50 to 150, and a delta of -20 leaves 80, or 60 to 140 around a central pivot with no
  // offset.
  Vector2 size = high - low + sizeDelta;
  // A negative size would turn the rectangle inside out; it holds nothing instead.
  size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
  Vector3 local = GetTransform().LocalPosition();
  Vector2 at = low + Mul(high - low, pivot) + anchoredPosition + Vector2{local.x, local.y};
  UiRect rect{at - Mul(size, pivot), at + Mul(size, Vector2{1, 1} - pivot)};
  Vector3 scale = GetTransform().LocalScale();
  // The scale goes into the frame and not the rectangle, which stays in unscaled layout units.
  return {parent.frame.ScaledAbout(at, {scale.x, scale.y}), rect};
}

void RectTransform::MovePivotTo(Vector2 screenPoint) {
  std::optional<UiPlacement> parent = ParentPlacement(Owner());
  // A zero scale cannot be inverted below, so the element stays where it is.
  if (!parent || parent->frame.scale.x == 0 || parent->frame.scale.y == 0) return;
  const UiFrame& frame = parent->frame;
  Vector2 target{(screenPoint.x - frame.offset.x) / frame.scale.x, (screenPoint.y - frame.offset.y) / frame.scale.y};
  Vector2 parentSize = parent->rect.Size();
  Vector2 low = parent->rect.min + Mul(parentSize, anchorMin);
  Vector2 high = parent->rect.min + Mul(parentSize, anchorMax);
  // Repeats the sum in PlaceInside without the local position, which then makes up the difference:
  // 100 here and a target of 130 give a local x of 30.
  Vector2 pivotWithoutOffset = low + Mul(high - low, pivot) + anchoredPosition;
  Transform& transform = GetTransform();
  float depth = transform.LocalPosition().z;
  transform.SetLocalPosition({target.x - pivotWithoutOffset.x, target.y - pivotWithoutOffset.y, depth});
}

UiRect RectTransform::ScreenRect() const {
  std::optional<UiPlacement> placement = Placement();
  return placement ? placement->ScreenRect() : UiRect{};
}

bool RectTransform::Contains(Vector2 screenPoint) const {
  return ScreenRect().Contains(screenPoint);
}

}  // namespace rubble
