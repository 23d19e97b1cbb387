#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"
#include "platform/ui/UiGeometry.h"

namespace rubble {

enum class CanvasMode : int {
  /// Covers the whole screen; its own transform and RectTransform are ignored.
  ScreenSpace = 0,
  /// Sits in the world at its object's position, seen through the main camera: its RectTransform's
  /// sizeDelta and pivot give its rectangle in layout units, one unit being one world unit times
  /// the object's scale (labels over enemies use a scale such as 0.01).
  WorldSpace = 1,
};

/// The root of a tree of UI elements. The elements below it (down to any canvas of their own)
/// draw in hierarchy order, later children over earlier ones and children over their parents.
/// World-space canvases draw before screen-space ones; among each, a lower sortingOrder draws
/// first, then (world space) the farther one first, then the one created first.
class Canvas : public Component {
 public:
  static constexpr std::string_view TypeName = "Canvas";

  CanvasMode renderMode = CanvasMode::ScreenSpace;
  int sortingOrder = 0;
  /// A screen-space canvas is laid out for a screen this many pixels wide and scaled to the real
  /// one, so a layout made for a phone fits any window; 0 lays it out in real pixels.
  float referenceWidth = 1080;

  /// The layout its elements are placed inside, or none when a world-space canvas has no main
  /// camera or lies behind it.
  std::optional<UiPlacement> RootPlacement() const;
  /// Distance in front of the main camera for a world-space canvas; 0 for a screen-space one.
  float ViewDepth() const;

  static constexpr auto Fields() {
    return std::tuple{Field("renderMode", &Canvas::renderMode), Field("sortingOrder", &Canvas::sortingOrder),
                      Field("referenceWidth", &Canvas::referenceWidth)};
  }
};

}  // namespace rubble
