#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

// Bodies asleep for many steps keep their last prediction and bounding box instead of having them
// worked out again; what meets them must still find them where they are, at rest.
class SettledBodyTest : public PhysicsFixture {
 protected:
  static constexpr int kSettleSteps = 300;  // long past falling asleep
};

TEST_F(SettledBodyTest, ImpactOnACrateStoppedInFlightReportsOnlyTheBallsSpeed) {
  GameObject& crate = Object("Crate", {0, 2, 0});
  Box(crate);
  Rigidbody& crateBody = Body(crate);
  crateBody.useGravity = false;
  auto& recorder = crate.AddComponent<TouchRecorder>();
  crateBody.SetVelocity({4, 0, 0});
  Steps(10);
  // Stopped where it flies and held there: whatever it moved at before does not count any more.
  crateBody.Sleep();
  Steps(kSettleSteps);
  ASSERT_TRUE(crateBody.IsSleeping());

  // Fast enough to reach it within the step that first brings the two together.
  GameObject& ball = Object("Ball", {crate.GetTransform().Position().x - 30, 2, 0});
  Sphere(ball, 0.25f);
  Rigidbody& ballBody = Body(ball);
  ballBody.useGravity = false;
  ballBody.collisionDetectionMode = CollisionDetectionMode::Continuous;
  ballBody.SetVelocity({100, 0, 0});
  float speedBeforeStep = 0;
  for (int i = 0; i < 100 && recorder.Count("begin") == 0; ++i) {
    speedBeforeStep = ballBody.Velocity().Magnitude();
    Steps(1);
  }
  ASSERT_EQ(recorder.Count("begin"), 1);
  EXPECT_EQ(recorder.entries.front().other, "Ball");
  EXPECT_FLOAT_EQ(recorder.entries.front().speed, speedBeforeStep);
}

struct MovedShelfCase {
  const char* name;
  bool dynamic;  // asleep on the ground, or a static collider
};

class SettledShelfTest : public SettledBodyTest, public ::testing::WithParamInterface<MovedShelfCase> {};

TEST_P(SettledShelfTest, MovedAfterALongRestItIsMetWhereItNowStands) {
  Ground();
  GameObject& shelf = Object("Shelf", {0, 0.5f, 0});
  Box(shelf, {2, 1, 2});
  if (GetParam().dynamic) Body(shelf, 5);
  Steps(kSettleSteps);

  shelf.GetTransform().SetPosition({6, 0.5f, 0});
  Steps(kSettleSteps);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({6, 5, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Shelf");
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, Vector3::Down(), hit) && hit.collider->Owner().Name() == "Shelf");

  // A ball dropped over its new place lands on it rather than falling through to the ground.
  GameObject& ball = Object("Ball", {6, 3, 0});
  Sphere(ball, 0.25f);
  Body(ball);
  Steps(150);
  EXPECT_NEAR(ball.GetTransform().Position().y, 1.25f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shelves, SettledShelfTest,
                         ::testing::Values(MovedShelfCase{"SleepingBody", true}, MovedShelfCase{"Static", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rubble::testing
