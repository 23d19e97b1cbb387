/*
 * Checks when triggers report that something entered or left them, and to whom. The tests put a
 * TouchRecorder on the objects of interest, step the world and count the recorded "enter", "leave"
 * and "begin" entries, where "begin" stands for a solid contact. AddComponent comes before the
 * steps that matter, since a recorder can only log what happens while it is there.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

class TriggerTest : public PhysicsFixture {};

// Slow or fast, a ball through a trigger enters once and leaves once, on both sides, and is
// not slowed by it.
TEST_F(TriggerTest, BallThroughATriggerEntersAndLeavesOnce) {
  for (float speed : {2.0f, 20.0f, 150.0f}) {
    SCOPED_TRACE(speed);
    GameObject& gate = Object("Gate", {0, 0, 0});
    Box(gate).isTrigger = true;
    auto& gateLog = gate.AddComponent<TouchRecorder>();
    GameObject& ball = Object("Ball", {-5, 0, 0});
    Sphere(ball, 0.25f);
    Rigidbody& rb = Body(ball);
    rb.useGravity = false;
    rb.collisionDetectionMode = CollisionDetectionMode::Continuous;
    auto& ballLog = ball.AddComponent<TouchRecorder>();
    rb.SetVelocity({speed, 0, 0});
    // Enough steps to travel 12 units, from x = -5 to about 7, with 2 more to make up for the cast
    // rounding down. At speed 150 and 0.02 s a step the ball moves 3 units at a time, from -2 to
    // 1, so no step ends with it inside the gate.
    Steps(static_cast<int>(12 / (speed * kStep)) + 2);
    EXPECT_GT(ball.GetTransform().Position().x, 5);
    EXPECT_NEAR(rb.Velocity().x, speed, 1e-3f);
    EXPECT_EQ(gateLog.Count("enter"), 1);
    EXPECT_EQ(gateLog.Count("leave"), 1);
    EXPECT_EQ(ballLog.Count("enter"), 1);
    EXPECT_EQ(ballLog.Count("leave"), 1);
    EXPECT_EQ(gateLog.Count("begin"), 0);
    ASSERT_FALSE(gateLog.entries.empty());
    EXPECT_EQ(gateLog.entries.front().other, "Ball");
    // Both objects go before the next speed, which builds a new pair under the same names in the
    // same place.
    world().Destroy(gate);
    world().Destroy(ball);
    Steps(1);
  }
}

TEST_F(TriggerTest, MovedTriggerFindsASleepingBody) {
  Ground();
  GameObject& crate = Object("Crate", {0, 0.5f, 0});
  Box(crate);
  Rigidbody& rb = Body(crate);
  Steps(150);
  ASSERT_TRUE(rb.IsSleeping());
  GameObject& zone = Object("Zone", {5, 0.5f, 0});
  Box(zone, {2, 2, 2}).isTrigger = true;
  auto& log = zone.AddComponent<TouchRecorder>();
  // The zone spans x 4 to 6 here, clear of the crate, so the enter counted below can only come
  // from the move.
  Steps(2);
  zone.GetTransform().SetPosition({0, 0.5f, 0});
  Steps(3);
  // The zone also reaches below the top of the ground, so a count of 1 means that a trigger
  // without a body does not report static colliders.
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_EQ(log.Count("leave"), 0);
}

// A trigger on a falling body meets the static floor, not the body it belongs to; the hook goes
// to the trigger's object and to the body's.
TEST_F(TriggerTest, TriggerOnABodyMeetsStaticCollidersButNotItsOwnBody) {
  Ground();
  GameObject& ball = Object("Ball", {0, 3, 0});
  Sphere(ball);
  Body(ball);
  auto& ballLog = ball.AddComponent<TouchRecorder>();
  GameObject& sensor = Object("Sensor", {0, 2.6f, 0}, &ball.GetTransform());
  Sphere(sensor, 0.3f).isTrigger = true;
  auto& sensorLog = sensor.AddComponent<TouchRecorder>();
  Steps(100);
  ASSERT_EQ(sensorLog.Count("enter"), 1);
  EXPECT_EQ(sensorLog.entries.front().other, "Ground");
  // This enter comes from the child sensor; the begin below is the ball's own solid landing.
  EXPECT_EQ(ballLog.Count("enter"), 1);
  EXPECT_EQ(ballLog.Count("begin"), 1);
}

TEST_F(TriggerTest, DisabledTriggerReportsNothing) {
  GameObject& gate = Object("Gate", {0, 0, 0});
  auto& box = Box(gate);
  box.isTrigger = true;
  box.SetEnabled(false);
  auto& log = gate.AddComponent<TouchRecorder>();
  GameObject& ball = Object("Ball", {-3, 0, 0});
  Sphere(ball, 0.25f);
  Rigidbody& rb = Body(ball);
  rb.useGravity = false;
  rb.SetVelocity({10, 0, 0});
  // At speed 10 the 60 steps carry the ball about 12 units, right through the gate's place and out
  // again.
  Steps(60);
  EXPECT_TRUE(log.entries.empty());
}

}  // namespace
}  // namespace rubble::testing
