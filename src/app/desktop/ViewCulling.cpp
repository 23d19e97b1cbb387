#include "app/desktop/ViewCulling.h"

namespace rubble::desktop {

bool OutsideView(const std::array<Vector3, 8>& corners, const Mat4& viewProjection) {
  // One bit per side of the clip box a corner lies beyond; a side every corner lies beyond hides
  // the whole box. Clip space needs no division, so corners behind the camera count the same.
  unsigned beyondAll = 0x3f;
  for (Vector3 c : corners) {
    const Mat4& m = viewProjection;
    const float x = m.At(0, 0) * c.x + m.At(0, 1) * c.y + m.At(0, 2) * c.z + m.At(0, 3);
    const float y = m.At(1, 0) * c.x + m.At(1, 1) * c.y + m.At(1, 2) * c.z + m.At(1, 3);
    const float z = m.At(2, 0) * c.x + m.At(2, 1) * c.y + m.At(2, 2) * c.z + m.At(2, 3);
    const float w = m.At(3, 0) * c.x + m.At(3, 1) * c.y + m.At(3, 2) * c.z + m.At(3, 3);
    const unsigned beyond = (x < -w ? 1u : 0u) | (x > w ? 2u : 0u) | (y < -w ? 4u : 0u) | (y > w ? 8u : 0u) |
                            (z < -w ? 16u : 0u) | (z > w ? 32u : 0u);
    beyondAll &= beyond;
    if (!beyondAll) return false;
  }
  return true;
}

}  // namespace rubble::desktop
