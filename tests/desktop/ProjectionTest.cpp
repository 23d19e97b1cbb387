/*
 * Checks that the desktop renderer's matrices and the engine's Camera agree on where a world point
 * lands. Each pose and lens is given to both sides, then each point goes through the matrix by
 * hand and through the Camera, and depth, pixel and picking ray are compared.
 */
#include <gtest/gtest.h>

#include "app/desktop/Mat4.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

class ProjectionTest : public SceneFixture {};

// The game picks objects with Camera's ray, so a point must be drawn on the pixel where
// Camera::WorldToScreenPoint puts it, for any pose and lens.
TEST_F(ProjectionTest, DrawnPixelsMatchTheCamerasScreenPoints) {
  CreateEngine();
  GameObject& eye = world().CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  Camera& camera = eye.AddComponent<Camera>();
  struct Case {
    Vector3 position, euler;
    float fov;
  };
  const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, 60}, {{1, 5, -8}, {20, -35, 0}, 45}, {{-3, 2, 4}, {-10, 170, 15}, 75}};
  // The last two points have depths -2 and 0 in the first pose and are skipped there; the third
  // pose, turned 170 degrees about y, has them in front.
  const Vector3 points[] = {{0.5f, 1, 6}, {-2, 3, 12}, {4, -1, 3}, {0, 0, 30}, {-7, 8, -2}, {3, 1, 0}};
  Vector2 screen = engine().ScreenSize();
  for (const Case& c : cases) {
    eye.GetTransform().SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));
    camera.fieldOfView = c.fov;
    desktop::Mat4 viewProjection =
        desktop::Mat4::Perspective(c.fov, camera.Aspect(), camera.nearClipPlane, camera.farClipPlane) *
        desktop::Mat4::InverseRigid(c.position, Quaternion::Euler(c.euler));
    for (Vector3 p : points) {
      Vector3 expected = camera.WorldToScreenPoint(p);
      // At or behind the near plane the division by w below means nothing, so such points are left
      // out.
      if (expected.z <= camera.nearClipPlane) continue;
      Vector3 clip = viewProjection.TransformPoint(p);
      // TransformPoint gives x, y and z before the perspective divide and no w, so the matrix's
      // fourth row is applied here.
      float w = viewProjection.At(3, 0) * p.x + viewProjection.At(3, 1) * p.y + viewProjection.At(3, 2) * p.z +
                viewProjection.At(3, 3);
      EXPECT_NEAR(w, expected.z, 1e-3f);
      // After the divide the screen spans -1 to 1, which this maps to 0 up to the screen's size in
      // pixels.
      EXPECT_NEAR((clip.x / w + 1) * 0.5f * screen.x, expected.x, 0.05f) << c.fov;
      EXPECT_NEAR((clip.y / w + 1) * 0.5f * screen.y, expected.y, 0.05f) << c.fov;
      EXPECT_GT(clip.z / w, -1);
      EXPECT_LT(clip.z / w, 1);
      // And the picking ray through that pixel passes through the point.
      Ray ray = camera.ScreenPointToRay({expected.x, expected.y});
      Vector3 toPoint = p - ray.origin;
      EXPECT_NEAR(Vector3::Dot(toPoint.Normalized(), ray.direction), 1, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace rubble::testing
