#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "platform/ui/UiGeometry.h"

namespace rubble {

/// A UI element's rectangle, laid out inside the rectangle of the nearest RectTransform above it
/// (or of its canvas; with neither, the whole screen). The anchors pick a point or a stretch of the
/// parent rectangle in fractions of its size; sizeDelta adds to the stretch (so it is the size when
/// both anchors are one point); the pivot is the element's own point, in fractions of its size,
/// that sits at the anchors plus anchoredPosition. The object's transform adds two things:
/// its local position, as a further offset in the parent's pixels (under a screen-space canvas at
/// the origin, an element anchored at the lower-left corner sits at its world position in screen
/// pixels), and its local scale, about the pivot, for this element and everything below it.
class RectTransform : public Component {
 public:
  static constexpr std::string_view TypeName = "RectTransform";

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// Pixels added to the anchors' stretch.
  Vector2 sizeDelta{100, 100};
  /// Pixels from the anchor point to the pivot.
  Vector2 anchoredPosition;

  /// The element's rectangle on screen in pixels, y up; empty while its world-space canvas is
  /// behind the camera or there is no main camera.
  UiRect ScreenRect() const;
  bool Contains(Vector2 screenPoint) const;
  /// Its layout, or none when its world-space canvas has no place on screen.
  std::optional<UiPlacement> Placement() const;
  /// Moves the element, through its local position, so that its pivot lies on `screenPoint` in
  /// screen pixels, whatever scale its canvas lays it out at. Does nothing while it has no place
  /// on screen.
  void MovePivotTo(Vector2 screenPoint);

  static constexpr auto Fields() {
    return std::tuple{Field("anchorMin", &RectTransform::anchorMin), Field("anchorMax", &RectTransform::anchorMax),
                      Field("pivot", &RectTransform::pivot), Field("sizeDelta", &RectTransform::sizeDelta),
                      Field("anchoredPosition", &RectTransform::anchoredPosition)};
  }

 private:
  UiPlacement PlaceInside(const UiPlacement& parent) const;
};

/// The layout that an element with no RectTransform or canvas above it is placed in: the screen.
UiPlacement ScreenPlacement(Vector2 screenSize);

/// The layout that `object` is placed inside: that of the nearest object above it with a
/// RectTransform or a canvas, or else the screen.
std::optional<UiPlacement> ParentPlacement(const GameObject& object);

}  // namespace rubble
