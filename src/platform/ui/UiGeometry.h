#pragma once

#include <algorithm>

#include "platform/math/Vector.h"

namespace rubble {

/// An axis-aligned rectangle in pixels, y up. It holds the points from min up to, not including,
/// max, so a rectangle of zero width or height holds none.
struct UiRect {
  Vector2 min;
  Vector2 max;

  Vector2 Size() const { return max - min; }
  Vector2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  bool operator==(const UiRect&) const = default;
};

/// Maps an element's layout space to the screen, axis by axis: screen = offset + scale * point.
/// Rotations do not take part in UI layout.
struct UiFrame {
  Vector2 offset;
  Vector2 scale{1, 1};

  Vector2 ToScreen(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  /// The rectangle's screen image; a negative scale mirrors it, so the corners are put back in order.
  UiRect ToScreen(const UiRect& r) const {
    Vector2 a = ToScreen(r.min), b = ToScreen(r.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }
  /// This frame, scaled about a point of its own space.
  UiFrame ScaledAbout(Vector2 pivot, Vector2 s) const {
    // ToScreen(pivot + (p - pivot) * s) written as one offset and scale.
    Vector2 shifted{pivot.x * (1 - s.x), pivot.y * (1 - s.y)};
    return {ToScreen(shifted), {scale.x * s.x, scale.y * s.y}};
  }
};

/// Where a UI element lies: its rectangle in its own layout space, and how that space maps to the
/// screen. Children lay themselves out inside `rect`, in the same space.
struct UiPlacement {
  UiFrame frame;
  UiRect rect;

  UiRect ScreenRect() const { return frame.ToScreen(rect); }
};

}  // namespace rubble
