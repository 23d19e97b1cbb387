#pragma once

#include <array>

#include "app/desktop/Mat4.h"
#include "platform/math/Vector.h"

namespace rubble::desktop {

/// Whether the box with `corners` (as BoxCorners gives them) surely leaves nothing on screen
/// through `viewProjection`: all of it lies beyond one side of the view, or before the near plane
/// or past the far one. A box that passes may still miss the screen (one across a corner of the
/// view); what it draws, the renderer clips.
bool OutsideView(const std::array<Vector3, 8>& corners, const Mat4& viewProjection);

}  // namespace rubble::desktop
