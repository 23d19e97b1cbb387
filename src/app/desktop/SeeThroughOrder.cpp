/*
 * Projects boxes to screen bounds and uses those to gather see-through shapes into few draws.
 * Shapes are placed one at a time, farthest first, each into an earlier draw or a new one at the
 * end; the draws' shape indices are then strung together as the order.
 */
#include "app/desktop/SeeThroughOrder.h"

#include <algorithm>

namespace rubble::desktop {
namespace {

bool Overlap(const std::optional<ScreenBounds>& a, const std::optional<ScreenBounds>& b) {
  return !a || !b || a->Overlaps(*b);
}

/// One draw: its kind, its shapes, and bounds around all of them (none: anywhere).
struct Draw {
  DrawKind kind;
  std::vector<size_t> shapes;
  std::optional<ScreenBounds> bounds;

  void Add(size_t shape, const std::optional<ScreenBounds>& where) {
    if (shapes.empty()) {
      bounds = where;
    } else if (bounds && where) {
      bounds = ScreenBounds{std::min(bounds->x0, where->x0), std::min(bounds->y0, where->y0),
                            std::max(bounds->x1, where->x1), std::max(bounds->y1, where->y1)};
    } else {
      // Once one shape has no bounds the draw keeps none, whatever joins later.
      bounds.reset();
    }
    shapes.push_back(shape);
  }
};

}  // namespace

std::optional<ScreenBounds> BoundsOnScreen(const std::array<Vector3, 8>& corners, const Mat4& viewProjection) {
  ScreenBounds bounds{1e30f, 1e30f, -1e30f, -1e30f};
  for (const Vector3& corner : corners) {
    const ClipPoint p = viewProjection.ToClip(corner);
    // Dividing by a w near zero or negative would give huge or mirrored coordinates.
    if (p.w <= 1e-6f) return std::nullopt;
    bounds = {std::min(bounds.x0, p.x / p.w), std::min(bounds.y0, p.y / p.w), std::max(bounds.x1, p.x / p.w),
              std::max(bounds.y1, p.y / p.w)};
  }
  return bounds;
}

std::vector<size_t> SeeThroughOrder(std::span<const DrawKind> kinds,
                                    std::span<const std::optional<ScreenBounds>> bounds) {
  std::vector<Draw> draws;
  for (size_t shape = 0; shape < kinds.size(); ++shape) {
    // The last draw of its kind, and whether every shape drawn after it stays clear of this one.
    auto joins = draws.end();
    // Searches from the newest draw back. For kinds A, B, A the order is 0, 2, 1 when the last
    // shape is clear of B, else 0, 1, 2.
    for (auto draw = draws.end(); draw != draws.begin();) {
      --draw;
      if (draw->kind == kinds[shape]) {
        joins = draw;
        break;
      }
      // The joint bounds also span gaps between shapes, so only a hit here needs the test shape by
      // shape.
      if (!Overlap(draw->bounds, bounds[shape])) continue;
      const bool clear = std::none_of(draw->shapes.begin(), draw->shapes.end(),
                                      [&](size_t other) { return Overlap(bounds[other], bounds[shape]); });
      if (!clear) break;
    }
    if (joins == draws.end()) {
      draws.push_back({kinds[shape], {}, std::nullopt});
      joins = draws.end() - 1;
    }
    joins->Add(shape, bounds[shape]);
  }
  std::vector<size_t> order;
  order.reserve(kinds.size());
  for (const Draw& draw : draws)
    order.insert(order.end(), draw.shapes.begin(), draw.shapes.end());
  return order;
}

}  // namespace rubble::desktop
