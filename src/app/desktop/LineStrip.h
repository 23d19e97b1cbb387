#pragma once

#include <vector>

#include "platform/math/Vector.h"

namespace rubble::desktop {

/// The triangle strip of a line `width` wide through `points`, turned at every point to face the
/// eye: two vertices per point, left and right of the line as seen from `eye`. Fewer than two
/// points give nothing.
std::vector<Vector3> LineStrip(const std::vector<Vector3>& points, float width, Vector3 eye);

}  // namespace rubble::desktop
