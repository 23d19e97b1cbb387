/*
 * Checks how a rigid body and its transform drive each other: the simulation writes poses back,
 * and changes to position, parent or scale reach the simulation. Tests build objects through the
 * fixture's helpers, set fields on the body, run steps of 0.02 s and compare the outcome with a
 * worked value, a bound or a ray cast. Bodies have mass 1 and fall unless a test turns gravity
 * off, freezes them or holds them. There is no floor unless a test calls Ground().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, FallsUnderGravityAndWritesItsPoseBack) {
  GameObject& ball = Object("Ball", {0, 10, 0});
  Sphere(ball);
  Rigidbody& rb = Body(ball);
  Steps(50);
  // Semi-implicit Euler: after n steps, y = y0 - g dt^2 n(n+1)/2.
  float expected = 10 - 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
  // Fifty steps make one second: 0.003924 * 1275 = 5.003 of fall, so y ends near 4.997. The exact
  // parabola would give 5.095, well outside the tolerance.
  EXPECT_NEAR(ball.GetTransform().Position().y, expected, 1e-3f);
  EXPECT_NEAR(rb.Velocity().y, -9.81f, 1e-3f);
}

TEST_F(BodyTest, DragSlowsByTheDocumentedFactorEachStep) {
  GameObject& ball = Object("Ball", {0, 0, 0});
  Sphere(ball);
  Rigidbody& rb = Body(ball);
  rb.useGravity = false;
  rb.drag = 2;
  rb.SetVelocity({10, 0, 0});
  Steps(10);
  // A step multiplies the speed by 1 / 1.04, which leaves about 6.756 after ten. A factor of 1 -
  // 0.04 would leave 6.648 and fail.
  EXPECT_NEAR(rb.Velocity().x, 10 * std::pow(1 / (1 + 2 * 0.02f), 10), 1e-3f);
}

TEST_F(BodyTest, MovingOrReparentingATransformMovesItsBody) {
  GameObject& crate = Object("Crate", {0, 5, 0});
  Box(crate);
  Rigidbody& rb = Body(crate);
  rb.useGravity = false;
  Steps(1);
  // Written between steps, so the next step has to take over this pose instead of writing the old
  // one back.
  crate.GetTransform().SetPosition({3, 5, 0});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({3, 10, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Crate");

  GameObject& shelf = Object("Shelf", {-6, 0, 0});
  // Passing false keeps the local position (3, 5, 0), so under a parent at x = -6 the crate lands
  // at -3.
  crate.GetTransform().SetParent(&shelf.GetTransform(), false);
  Steps(1);
  EXPECT_NEAR(crate.GetTransform().Position().x, -3, 1e-4f);
  ASSERT_TRUE(physics().Raycast({-3, 10, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Crate");
  // Moving the parent moves the body with it.
  shelf.GetTransform().SetPosition({-10, 0, 0});
  // No step runs after the parent moves, so the query itself must pick up the new pose: -10 + 3 =
  // -7.
  ASSERT_TRUE(physics().Raycast({-7, 10, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Crate");
}

TEST_F(BodyTest, SleepingBodyHoldsInMidAirUntilHit) {
  GameObject& crate = Object("Crate", {0, 5, 0});
  Box(crate);
  Rigidbody& rb = Body(crate);
  rb.Sleep();
  // Awake, the crate would drop about 7.2 units in these 60 steps.
  Steps(60);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_NEAR(crate.GetTransform().Position().y, 5, 1e-5f);

  GameObject& ball = Object("Ball", {-4, 5, 0});
  Sphere(ball, 0.25f);
  Rigidbody& shot = Body(ball);
  shot.useGravity = false;
  shot.SetVelocity({20, 0, 0});
  // The ball's front starts 3.25 from the crate's face and covers 0.4 a step, so it hits around
  // the ninth step. The remaining steps let the push and the fall show.
  Steps(30);
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_GT(crate.GetTransform().Position().x, 0.1f);
  EXPECT_LT(crate.GetTransform().Position().y, 5);
}

TEST_F(BodyTest, WakeUpReleasesASleepingBody) {
  GameObject& crate = Object("Crate", {0, 5, 0});
  Box(crate);
  Rigidbody& rb = Body(crate);
  rb.Sleep();
  Steps(5);
  rb.WakeUp();
  // Checked before another step runs, so waking has to take effect at once.
  EXPECT_FALSE(rb.IsSleeping());
  Steps(5);
  EXPECT_LT(crate.GetTransform().Position().y, 5);
}

TEST_F(BodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
  Ground();
  GameObject& crate = Object("Crate", {0, 0.5f, 0});
  Box(crate);
  Rigidbody& crateBody = Body(crate);
  Steps(150);  // long enough to fall asleep
  EXPECT_TRUE(crateBody.IsSleeping());
  GameObject& pusher = Object("Pusher", {-2, 0.5f, 0});
  Box(pusher);
  Body(pusher).isKinematic = true;
  // Moves of 0.04 add up to 2 units. The first 25 only close the gap of 1 between the faces; the
  // rest push. The pusher's front face ends at 0.5, which puts the crate's centre at about 1.
  for (int i = 0; i < 50; ++i) {
    pusher.GetTransform().Translate({0.04f, 0, 0}, false);
    Steps(1);
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 0, 1e-4f);
  EXPECT_GT(crate.GetTransform().Position().x, 0.9f);
}

TEST_F(BodyTest, TurningKinematicOffLaunchesWithTheVelocitySetInTheSameFrame) {
  GameObject& ball = Object("Ball", {0, 2, 0});
  Sphere(ball);
  Rigidbody& rb = Body(ball);
  rb.isKinematic = true;
  Steps(10);
  EXPECT_NEAR(ball.GetTransform().Position().y, 2, 1e-5f);
  rb.isKinematic = false;
  // Set before a step has seen the switch to dynamic, so the switch must not clear it: 5 * 0.2 s =
  // 1 along z.
  rb.SetVelocity({0, 0, 5});
  Steps(10);
  EXPECT_NEAR(ball.GetTransform().Position().z, 1, 1e-3f);
}

TEST_F(BodyTest, FrozenAxesDoNotMove) {
  GameObject& ball = Object("Ball", {0, 5, 0});
  Sphere(ball);
  Rigidbody& rb = Body(ball);
  // Gravity stays on, so y holds at 5 only if the freeze resists it. The x axis stays free and
  // travels 1 * 0.4 s = 0.4.
  rb.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb.SetVelocity({1, 0, 0});
  rb.SetAngularVelocity({0, 0, 3});
  Steps(20);
  EXPECT_NEAR(ball.GetTransform().Position().y, 5, 1e-5f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.4f, 1e-3f);
  EXPECT_NEAR(rb.AngularVelocity().Magnitude(), 0, 1e-5f);
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastSphereAtAThinBlock) {
  int tunnelled[2] = {0, 0};
  for (int mode = 0; mode < 2; ++mode) {
    for (int i = 0; i < 20; ++i) {
      GameObject& block = Object("Block", {0, 0, 0});
      Box(block);
      // At 150 units/s the ball moves 3 units a step but overlaps the block only while its centre
      // is between -1 and 1. The twenty starts spread over 2.85 units, nearly a whole step, so
      // some discrete runs jump across: from -7.5 the centre goes from -1.5 to 1.5.
      GameObject& ball = Object("Ball", {-6.0f - 0.15f * i, 0.3f, 0});
      Sphere(ball);
      Rigidbody& rb = Body(ball);
      rb.useGravity = false;
      rb.collisionDetectionMode = static_cast<CollisionDetectionMode>(mode);
      rb.SetVelocity({150, 0, 0});
      Steps(6);
      tunnelled[mode] += ball.GetTransform().Position().x > 0.5f;
      world().Destroy(block);
      world().Destroy(ball);
      Steps(1);
    }
  }
  EXPECT_GT(tunnelled[0], 0);  // the scene does show the fault without it
  EXPECT_EQ(tunnelled[1], 0);
}

TEST_F(BodyTest, ExplosionFallsOffLinearlyAndSpins) {
  struct Case {
    float distance;
    float expectedSpeed;
  };
  // Power 10, radius 5, unit mass, impulse: speed 10 * (1 - d / 5) at the closest point d away.
  const Case cases[] = {{1, 8}, {2.5f, 5}, {4, 2}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    GameObject& crate = Object("Crate", {0, 10, 0});
    Box(crate);
    Rigidbody& rb = Body(crate);
    rb.useGravity = false;
    // Straight out from the middle of the -x face: no spin.
    rb.AddExplosionForce(10, {-0.5f - c.distance, 10, 0}, 5, 0, ForceMode::Impulse);
    // Read with no step in between, so the impulse must show in the velocity at once. At d = 4 the
    // speed is 10 * (1 - 0.8) = 2; d = 6 lies beyond the radius and must give 0, not a negative
    // speed.
    EXPECT_NEAR(rb.Velocity().x, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(rb.AngularVelocity().Magnitude(), 0, 1e-4f);
    world().Destroy(crate);
    Steps(1);
  }
  // Centred level with the face but moved down by the modifier: pushed up and turned.
  GameObject& crate = Object("Crate", {0, 10, 0});
  Box(crate);
  Rigidbody& rb = Body(crate);
  rb.useGravity = false;
  // The modifier of 1 lowers the centre to y = 9, below the crate's bottom face at 9.5, so the
  // push is off-centre.
  rb.AddExplosionForce(10, {-1.5f, 10, 0}, 5, 1, ForceMode::Impulse);
  EXPECT_GT(rb.Velocity().x, 0);
  EXPECT_GT(rb.Velocity().y, 0);
  EXPECT_GT(rb.AngularVelocity().Magnitude(), 0.1f);
}

TEST_F(BodyTest, ScaleAppliesToShapes) {
  GameObject& wall = Object("Wall", {0, 0, 0});
  wall.GetTransform().SetLocalScale({4, 1, 1});
  Box(wall);
  RaycastHit hit;
  // Scaled by 4, the box spans x from -2 to 2: a ray at 1.8 hits and one at 2.2 misses.
  ASSERT_TRUE(physics().Raycast({1.8f, 5, 0}, Vector3::Down(), hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  EXPECT_FALSE(physics().Raycast({2.2f, 5, 0}, Vector3::Down(), hit));
  Bounds b = wall.GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.extents.x, 2, 1e-5f);
  // A scale change at run time rebuilds the shape.
  wall.GetTransform().SetLocalScale({5, 1, 1});
  Steps(1);
  // The same ray now hits because the box reaches x = 2.5.
  EXPECT_TRUE(physics().Raycast({2.2f, 5, 0}, Vector3::Down(), hit));
}

}  // namespace
}  // namespace rubble::testing
