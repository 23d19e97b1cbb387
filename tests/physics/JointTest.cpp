/*
 * Checks that springs, fixed joints and character joints hold a body where they should, both
 * against the world and against a kinematic body. Each test places its objects first and then
 * steps, since the pose in which a joint forms sets what it holds.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

class JointTest : public PhysicsFixture {};

TEST_F(JointTest, SpringPullsBackAStretchedBodyAndWakesItWhenItsStrengthChanges) {
  GameObject& pad = Object("Pad", {0, 5, 0});
  Box(pad, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = Body(pad);
  rb.useGravity = false;
  auto& spring = pad.AddComponent<SpringJoint>();
  spring.spring = 0;
  spring.damper = 0;
  // Lets the joint form with the pad at z = 0, which fixes the rest point before the pad is moved
  // away.
  Steps(1);
  // Pulled back 2 units with the spring slack, then held asleep.
  pad.GetTransform().SetPosition({0, 5, -2});
  Steps(1);
  rb.Sleep();
  Steps(5);
  EXPECT_NEAR(pad.GetTransform().Position().z, -2, 1e-4f);

  // Only the field changes and WakeUp is not called, so the joint itself must notice the new
  // strength and wake the body.
  spring.spring = 100;
  Steps(1);
  EXPECT_FALSE(rb.IsSleeping());
  Steps(9);
  EXPECT_GT(rb.Velocity().z, 1);
  EXPECT_GT(pad.GetTransform().Position().z, -2);
}

// Rebuilding a body (here: a collider added to it) keeps the spring's rest point where it began.
TEST_F(JointTest, SpringKeepsItsRestPointWhenItsBodyIsRebuilt) {
  GameObject& pad = Object("Pad", {0, 5, 0});
  Box(pad, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = Body(pad);
  rb.useGravity = false;
  auto& spring = pad.AddComponent<SpringJoint>();
  spring.spring = 50;
  spring.damper = 5;
  Steps(1);
  // The pad is already 2 units off when the new collider forces the rebuild. A rest point taken
  // afresh there would leave it at z = -2.
  pad.GetTransform().SetPosition({0, 5, -2});
  GameObject& handle = Object("Handle", {0, 5.5f, -2}, &pad.GetTransform());
  Box(handle, {0.2f, 0.2f, 0.2f});
  Steps(300);
  EXPECT_NEAR(Vector3::Distance(pad.GetTransform().Position(), {0, 5, 0}), 0, 0.1f);
}

TEST_F(JointTest, FixedJointHoldsABodyOutFromAMovingOne) {
  GameObject& post = Object("Post", {0, 5, 0});
  Box(post);
  Rigidbody& postBody = Body(post);
  postBody.isKinematic = true;
  GameObject& beam = Object("Beam", {1.5f, 5, 0});
  Box(beam);
  Body(beam);
  beam.AddComponent<FixedJoint>().connectedBody = &postBody;
  // The beam starts 0.5 clear of the post, so only the joint carries it; free, it would fall about
  // 5 units.
  Steps(50);
  EXPECT_NEAR(Vector3::Distance(beam.GetTransform().Position(), {1.5f, 5, 0}), 0, 0.05f);
  for (int i = 0; i < 50; ++i) {
    post.GetTransform().Translate({0, 0, 0.04f}, false);
    Steps(1);
  }
  EXPECT_NEAR(Vector3::Distance(beam.GetTransform().Position(), {1.5f, 5, 2}), 0, 0.05f);
}

TEST_F(JointTest, CharacterJointHoldsALimbAtItsAnchor) {
  GameObject& torso = Object("Torso", {0, 5, 0});
  Box(torso);
  Rigidbody& torsoBody = Body(torso);
  torsoBody.isKinematic = true;
  GameObject& arm = Object("Arm", {1.5f, 5, 0});
  Box(arm, {1, 0.3f, 0.3f});
  Body(arm);
  auto& joint = arm.AddComponent<CharacterJoint>();
  joint.connectedBody = &torsoBody;
  joint.anchor = {-0.5f, 0, 0};
  Steps(100);
  // The arm hangs from its anchor at (1, 5, 0), within its swing limit of the horizontal.
  Vector3 anchor = arm.GetTransform().TransformPoint({-0.5f, 0, 0});
  EXPECT_NEAR(Vector3::Distance(anchor, {1, 5, 0}), 0, 0.05f);
  EXPECT_LT(arm.GetTransform().Position().y, 5);
  // The arm's centre is 0.5 from the anchor, so hanging straight down would put it at 4.5. Staying
  // above that shows the swing limit at work.
  EXPECT_GT(arm.GetTransform().Position().y, 5 - 0.5f);
}

}  // namespace
}  // namespace rubble::testing
