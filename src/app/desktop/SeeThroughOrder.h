#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/desktop/Mat4.h"
#include "platform/math/Vector.h"

namespace rubble::desktop {

/// Where a shape may show on screen, in the view's own units (-1 to 1 across).
struct ScreenBounds {
  float x0, y0, x1, y1;

  bool Overlaps(const ScreenBounds& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

/// The bounds of the box with `corners` (as BoxCorners gives them) through `viewProjection`, or
/// none when part of it lies behind the eye, where it may show anywhere.
std::optional<ScreenBounds> BoundsOnScreen(const std::array<Vector3, 8>& corners, const Mat4& viewProjection);

/// What a see-through shape is drawn with: the shapes of one kind share a draw.
using DrawKind = std::pair<const void*, int>;

/// The order to draw see-through shapes in, given farthest first by their `kinds` and `bounds`.
/// Each blends over those behind it, so order matters only where two overlap on screen: a shape
/// joins the last draw of its kind when nothing drawn after that one overlaps it, and starts a
/// draw of its own otherwise. Glass and flying bits otherwise take turns, a draw each.
std::vector<size_t> SeeThroughOrder(std::span<const DrawKind> kinds,
                                    std::span<const std::optional<ScreenBounds>> bounds);

}  // namespace rubble::desktop
