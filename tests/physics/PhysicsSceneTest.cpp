/*
 * Loads bodies and colliders from scene text and checks that they fall and come to rest on the
 * floor. The bool parameter picks whether the physics world is set before the engine starts or
 * after, and the same results are expected both ways.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

// Bodies described in a scene file, with the simulation set before or after the scene loads.
class PhysicsSceneTest : public SceneFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // Leaves creating the engine to the test, which needs to choose the order. PhysicsFixture would
  // already have started it with physics set and an empty scene.
  void SetUp() override {
    AddType<Rigidbody>();
    AddType<BoxCollider>();
    AddType<SphereCollider>();
    AddType<CapsuleCollider>();
    AddType<SpringJoint>();
    AddType<TouchRecorder>();
    WriteScenes({R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Ball", "position": [0, 3, 0], "components": [
        {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "collisionDetectionMode": 1}},
        {"type": "SphereCollider", "fields": {"radius": 0.25}},
        {"type": "TouchRecorder"}]},
      {"name": "Pill", "position": [3, 3, 0], "components": [
        {"type": "Rigidbody", "fields": {"constraints": 112}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 1, "direction": 2}}]}
    ]})"});
  }
};

TEST_P(PhysicsSceneTest, BodiesFromTheSceneFallAndLand) {
  bool physicsFirst = GetParam();
  CreateEngine();
  if (physicsFirst) engine().SetPhysics(CreateBulletPhysicsWorld(engine()));
  engine().Start(0);
  // Here the scene's objects exist before the physics world does, so it has to take in bodies that
  // are already there.
  if (!physicsFirst) engine().SetPhysics(CreateBulletPhysicsWorld(engine()));
  Step(150, 0.02);
  GameObject* ball = world().Find("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.02f);
  // The ball must touch down once, without bouncing off and landing again.
  EXPECT_EQ(ball->GetComponent<TouchRecorder>()->Count("begin"), 1);
  // A capsule lying along z, not allowed to turn, rests on its side.
  GameObject* pill = world().Find("Pill");
  EXPECT_NEAR(pill->GetTransform().Position().y, 0.25f, 0.02f);
  Bounds b = pill->GetComponent<CapsuleCollider>()->bounds();
  // The height of 1 includes the round ends, so half the length is 0.5, not 0.5 plus the radius.
  EXPECT_NEAR(b.extents.z, 0.5f, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.25f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(SetBeforeOrAfterLoading, PhysicsSceneTest, ::testing::Bool());

}  // namespace
}  // namespace rubble::testing
