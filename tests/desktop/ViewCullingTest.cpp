#include "app/desktop/ViewCulling.h"

#include <gtest/gtest.h>

#include "app/desktop/ShadowCasters.h"

namespace rubble::desktop {
namespace {

TEST(ViewCullingTest, LeavesOutOnlyBoxesWhollyBeyondOneSideOfTheView) {
  // A camera at the origin looking along +z, 60 degrees high in a 9:16 screen, seeing 0.3 to 300.
  const Mat4 viewProjection =
      Mat4::Perspective(60, 9.0f / 16, 0.3f, 300) * Mat4::InverseRigid({0, 0, 0}, Quaternion::Identity());
  struct Case {
    const char* what;
    Vector3 centre, size;
    bool outside;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, {1, 1, 1}, false},
      {"behind the camera", {0, 0, -10}, {1, 1, 1}, true},
      {"far to the left", {-40, 0, 10}, {1, 1, 1}, true},
      {"above the top", {0, 30, 10}, {1, 1, 1}, true},
      {"past the far plane", {0, 0, 320}, {1, 1, 1}, true},
      {"around the camera", {0, 0, 0}, {4, 4, 4}, false},
      {"through the near plane", {0, 0, 0.3f}, {1, 1, 1}, false},
      // Every corner is off screen, to the left or to the right, yet its middle crosses the view.
      {"a plank right across", {0, 0, 10}, {200, 0.2f, 0.2f}, false},
      {"just inside the right side", {3.4f, 0, 10}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mat4 model = Mat4::TranslateRotateScale(c.centre, Quaternion::Identity(), c.size);
    EXPECT_EQ(OutsideView(BoxCorners(PrimitiveShape::Box, model), viewProjection), c.outside);
  }
}

}  // namespace
}  // namespace rubble::desktop
