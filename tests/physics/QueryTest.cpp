/*
 * Checks what the physics world answers to raycasts and sphere overlaps, and that its gravity can
 * be replaced. Each test builds its scene through the fixture and asks through physics(). The
 * raycast tests never step the world, so a collider has to be found as soon as it is made; the
 * overlap and gravity tests step first and then look.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastReportsTheClosestHitAndSkipsTriggersUnlessAsked) {
  GameObject& near = Object("Near", {0, 0, 5});
  Box(near);
  GameObject& far = Object("Far", {0, 0, 10});
  Box(far);
  GameObject& fog = Object("Fog", {0, 0, 2});
  Box(fog).isTrigger = true;

  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, Vector3::Forward(), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Near");
  // The box is 1 wide, so the one centred at z = 5 shows its near face at 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  EXPECT_EQ(hit.rigidbody, nullptr);

  ASSERT_TRUE(physics().Raycast({0, 0, 0}, Vector3::Forward(), hit, 100, true));
  EXPECT_EQ(hit.collider->Owner().Name(), "Fog");
  // A limit of 4 ends short of Near's face at 4.5, and Fog, though closer, is left out again
  // because triggers are not asked for.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, Vector3::Forward(), hit, 4));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, Vector3::Up(), hit));
}

TEST_F(QueryTest, RaycastNamesTheChildColliderOfACompoundBody) {
  GameObject& body = Object("Body", {0, 0, 0});
  Rigidbody& rb = Body(body);
  rb.useGravity = false;
  Box(body);
  GameObject& arm = Object("Arm", {3, 0, 0}, &body.GetTransform());
  Box(arm);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({3, 5, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Arm");
  // The arm has no Rigidbody of its own, so the hit names the one on its parent.
  EXPECT_EQ(hit.rigidbody, &rb);
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Body");
}

TEST_F(QueryTest, OverlapSphereFindsWhatIsWithinItsRadiusSleepingOrNot) {
  Ground();
  for (int i = 0; i < 6; ++i) {
    GameObject& crate = Object("Crate" + std::to_string(i), {i * 2.0f, 0.5f, 0});
    Box(crate);
    Body(crate);
  }
  Steps(150);
  ASSERT_TRUE(world().Find("Crate0")->GetComponent<Rigidbody>()->IsSleeping());
  // Centre above crate 0's top; crate 1's nearest corner region is out of reach at radius 1.
  std::vector<Collider*> found = physics().OverlapSphere({0, 1.2f, 0}, 1);
  std::vector<std::string> names;
  for (Collider* c : found)
    names.push_back(c->Owner().Name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Crate0"}));

  // Crates 1 and 2 span x 1.5 to 2.5 and 3.5 to 4.5, each 0.5 from the centre at x = 3. Crates 0
  // and 3 are 2.5 away, beyond the radius.
  found = physics().OverlapSphere({3, 0.5f, 0}, 1.2f);
  names.clear();
  for (Collider* c : found)
    names.push_back(c->Owner().Name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Crate1", "Crate2", "Ground"}));
}

TEST_F(QueryTest, GravityCanBeChanged) {
  EXPECT_NEAR(physics().Gravity().y, -9.81f, 1e-6f);
  physics().SetGravity({0, 0, -2});
  GameObject& ball = Object("Ball", {0, 0, 0});
  Sphere(ball);
  Rigidbody& rb = Body(ball);
  Steps(10);
  // Ten steps of 0.02 s make 0.2 s, and -2 * 0.2 = -0.4.
  EXPECT_NEAR(rb.Velocity().z, -0.4f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().y, 0, 1e-6f);
}

}  // namespace
}  // namespace rubble::testing
