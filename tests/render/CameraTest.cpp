#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

class CameraTest : public SceneFixture {
 protected:
  void SetUp() override {
    WriteScenes({R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
                     "rotation": [20, 30, 0], "components": [{"type": "Camera", "fields": {"fieldOfView": 50}}]}]})"});
    Start();
  }
};

TEST_F(CameraTest, RaysThroughScreenPointsAndProjectionsAgree) {
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  Ray centre = camera->ScreenPointToRay({540, 960});
  EXPECT_NEAR(Vector3::Distance(centre.direction, camera->GetTransform().Forward()), 0, 1e-5);
  EXPECT_NEAR(Vector3::Distance(centre.origin, {0, 5, -10}), 0, 1e-5);

  // The top edge of the screen is half the vertical field of view above the view direction.
  Ray top = camera->ScreenPointToRay({540, 1920});
  float angle = std::acos(Vector3::Dot(top.direction, centre.direction)) * 180 / 3.14159265f;
  EXPECT_NEAR(angle, 25, 1e-3);

  for (Vector2 pixel : {Vector2{100, 200}, Vector2{1000, 1800}, Vector2{540, 10}}) {
    Ray ray = camera->ScreenPointToRay(pixel);
    Vector3 screen = camera->WorldToScreenPoint(ray.origin + ray.direction * 37);
    EXPECT_NEAR(screen.x, pixel.x, 1e-2);
    EXPECT_NEAR(screen.y, pixel.y, 1e-2);
    EXPECT_GT(screen.z, 0);
  }
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOne) {
  world().Find("Main Camera")->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace rubble::testing
