#pragma once

#include <vector>

#include "platform/math/Vector.h"

namespace rubble::desktop {

/// The triangle strip of a line `width` wide through `points`, turned at every point to face the
/// eye: two vertices per point, left and right of the line as seen from `eye`. Fewer than two
/// points give nothing.
std::vector<Vector3> LineStrip(const std::vector<Vector3>& points, float width, Vector3 eye);

/// A strip's vertex with how far out from the line's middle it lies: 0 on the middle, 1 on an edge.
struct EdgeVertex {
  Vector3 position;
  float edge;
};

/// `strip` (from LineStrip) as two strips of its own length, its left half and then its right half,
/// each from an edge to the middle: drawn fading towards the edges, the line has no stair steps.
std::vector<EdgeVertex> HalfStrips(const std::vector<Vector3>& strip);

}  // namespace rubble::desktop
