#pragma once

#include <array>
#include <optional>
#include <vector>

#include "app/desktop/Mat4.h"
#include "platform/math/Vector.h"

namespace rubble::desktop {

/// A convex outline on screen in pixels, y up, its corners in order around it.
using ScreenOutline = std::vector<Vector2>;

/// What a solid box (its corners as BoxCorners gives them) covers of a `width` by `height` screen
/// when drawn through `viewProjection` with its back faces culled: the outline of its part between
/// the near and far planes. Nothing when none of it lies between them, or when the near plane cuts
/// it where the screen can see: the cut is not drawn, and would leave a hole there.
std::optional<ScreenOutline> DrawnOutline(const std::array<Vector3, 8>& corners, const Mat4& viewProjection, int width,
                                          int height);

/// Whether a box (its corners as BoxCorners gives them) wholly past the near plane spans fewer than
/// `pixels` across a `width` pixels wide screen through `viewProjection`: then no outline of it
/// is wider, and working one out can be skipped. False when the near plane cuts it.
bool SurelyNarrowerThan(const std::array<Vector3, 8>& corners, const Mat4& viewProjection, int width, float pixels);

/// The lowest row of a `width` by `height` screen, counted from the bottom, with a pixel centre
/// inside none of `outlines`: where the sky can start to show. `height` when every row is covered.
int FirstUncoveredRow(const std::vector<ScreenOutline>& outlines, int width, int height);

}  // namespace rubble::desktop
