/*
 * Checks how a camera turns screen points into rays and back, and which camera counts as the main
 * one. The first fixture loads a single tilted camera for the projection maths. The second loads
 * tagged cameras in two scenes, and its test walks through one long chain of changes, asking for
 * the main camera after each, so every step depends on the state the previous ones left.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/reflect/TypeBuilder.h"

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
  // Half of a 1080 by 1920 screen, so this ray must run along the camera's forward direction.
  Ray centre = camera->ScreenPointToRay({540, 960});
  EXPECT_NEAR(Vector3::Distance(centre.direction, camera->GetTransform().Forward()), 0, 1e-5);
  EXPECT_NEAR(Vector3::Distance(centre.origin, {0, 5, -10}), 0, 1e-5);

  // The top edge of the screen is half the vertical field of view above the view direction.
  Ray top = camera->ScreenPointToRay({540, 1920});
  float angle = std::acos(Vector3::Dot(top.direction, centre.direction)) * 180 / 3.14159265f;
  // Half of the 50 degree field of view set in the scene. Pixel y grows upwards, since 1920 is the
  // top edge.
  EXPECT_NEAR(angle, 25, 1e-3);

  for (Vector2 pixel : {Vector2{100, 200}, Vector2{1000, 1800}, Vector2{540, 10}}) {
    Ray ray = camera->ScreenPointToRay(pixel);
    // A point anywhere along the ray must project back to the pixel the ray came from; 37 is just
    // some distance in front of the camera.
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

/// Two tagged cameras in the first scene and one in the second: the main camera follows every
/// change that can move it to another one, however often it was asked for before.
class MainCameraTest : public SceneFixture {
 protected:
  void SetUp() override {
    auto camera = [](const char* name) {
      return std::string(R"({"name": ")") + name + R"(", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
    };
    WriteScenes({std::string(R"({"objects": [)") + camera("First") + ", " + camera("Second") + "]}",
                 std::string(R"({"objects": [)") + camera("Third") + "]}"});
    Start();
  }

  std::string MainName() {
    Camera* main = Camera::Main();
    return main ? main->Owner().Name() : "none";
  }
  // Walks the root objects, so that it also reaches First while it is inactive, which the test
  // needs to switch it on again. Throws when no root has the name, so callers may use the result
  // unchecked.
  GameObject& Object(const std::string& name) {
    for (GameObject* o : world().Roots()) {
      if (o->Name() == name) return *o;
    }
    throw std::runtime_error("no object " + name);
  }
};

TEST_F(MainCameraTest, FollowsEveryChangeThatPicksAnotherCamera) {
  // Both cameras qualify; the one listed first in the scene wins, and wins again whenever it comes
  // back.
  EXPECT_EQ(MainName(), "First");
  Camera& first = *Object("First").GetComponent<Camera>();

  first.SetEnabled(false);
  EXPECT_EQ(MainName(), "Second");
  first.SetEnabled(true);
  EXPECT_EQ(MainName(), "First");

  Object("First").SetActive(false);
  EXPECT_EQ(MainName(), "Second");
  Object("First").SetActive(true);
  EXPECT_EQ(MainName(), "First");

  Object("First").SetTag("Untagged");
  EXPECT_EQ(MainName(), "Second");
  Object("First").SetTag("MainCamera");
  EXPECT_EQ(MainName(), "First");

  Ref<Camera> kept(first);
  world().Destroy(Object("First"));
  // The check that the reference is empty comes after a frame, once the destruction has taken
  // effect.
  Step();
  EXPECT_FALSE(kept);
  EXPECT_EQ(MainName(), "Second");

  Object("Second").GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(MainName(), "none");
  GameObject& added = world().CreateObject("Added");
  added.SetTag("MainCamera");
  // The tag alone is not enough: the object counts only once it has a Camera.
  EXPECT_EQ(MainName(), "none");
  added.AddComponent<Camera>();
  EXPECT_EQ(MainName(), "Added");

  // Scene 1 is the second text given to WriteScenes. Added is still tagged and enabled here, so it
  // must give way to the new scene's camera.
  engine().LoadScene(1);
  Step();
  EXPECT_EQ(MainName(), "Third");
}

}  // namespace
}  // namespace rubble::testing
