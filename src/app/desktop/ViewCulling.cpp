#include "app/desktop/ViewCulling.h"

namespace rubble::desktop {

bool OutsideView(const std::array<Vector3, 8>& corners, const Mat4& viewProjection) {
  // One bit per side of the clip box a corner lies beyond; a side every corner lies beyond hides
  // the whole box. Clip space needs no division, so corners behind the camera count the same.
  unsigned beyondAll = 0x3f;
  for (Vector3 corner : corners) {
    const auto [x, y, z, w] = viewProjection.ToClip(corner);
    const unsigned beyond = (x < -w ? 1u : 0u) | (x > w ? 2u : 0u) | (y < -w ? 4u : 0u) | (y > w ? 8u : 0u) |
                            (z < -w ? 16u : 0u) | (z > w ? 32u : 0u);
    beyondAll &= beyond;
    if (!beyondAll) return false;
  }
  return true;
}

}  // namespace rubble::desktop
