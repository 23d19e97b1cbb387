#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

class ContactTest : public PhysicsFixture {};

// The speed at the begin is the impact speed, whether gravity or a launch brought the body in,
// and whether the body sweeps continuously or not.
struct ImpactCase {
  const char* name;
  Vector3 start;
  Vector3 velocity;
  CollisionDetectionMode mode;
};

TEST_F(ContactTest, BeginReportsTheSpeedFromBeforeTheImpactOnBothSides) {
  const ImpactCase cases[] = {
      {"fired down", {0, 3, 0}, {0, -10, 0}, CollisionDetectionMode::Discrete},
      {"fired down, continuous", {0, 3, 0}, {0, -10, 0}, CollisionDetectionMode::Continuous},
      {"fired sideways", {-4, 0.5f, 0}, {10, 0, 0}, CollisionDetectionMode::Continuous},
      {"fast projectile", {-8, 0.5f, 0}, {150, 0, 0}, CollisionDetectionMode::Continuous},
  };
  for (const ImpactCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& block = Object("Block", {0, 0.5f, 0});
    Box(block);
    auto& blockLog = block.AddComponent<TouchRecorder>();
    GameObject& ball = Object("Ball", c.start);
    Sphere(ball, 0.25f);
    Rigidbody& rb = Body(ball);
    rb.useGravity = false;
    rb.collisionDetectionMode = c.mode;
    auto& ballLog = ball.AddComponent<TouchRecorder>();
    rb.SetVelocity(c.velocity);
    Steps(30);
    ASSERT_GE(ballLog.Count("begin"), 1);
    ASSERT_GE(blockLog.Count("begin"), 1);
    EXPECT_EQ(ballLog.entries.front().what, "begin");
    EXPECT_EQ(ballLog.entries.front().other, "Block");
    EXPECT_NEAR(ballLog.entries.front().speed, c.velocity.Magnitude(), c.velocity.Magnitude() * 0.02f);
    EXPECT_NEAR(blockLog.entries.front().speed, c.velocity.Magnitude(), c.velocity.Magnitude() * 0.02f);
    ASSERT_FALSE(ballLog.entries.front().points.empty());
    // The ball's normal points from the block towards the ball: against its own velocity.
    EXPECT_LT(Vector3::Dot(ballLog.entries.front().points.front().normal, c.velocity), 0);
    EXPECT_GT(Vector3::Dot(blockLog.entries.front().points.front().normal, c.velocity), 0);
    world().Destroy(block);
    world().Destroy(ball);
    Steps(1);
  }
}

TEST_F(ContactTest, DroppedBallBeginsAtTheSpeedGravityGaveIt) {
  Ground();
  GameObject& ball = Object("Ball", {0, 5.1f, 0});
  Sphere(ball);
  Body(ball);
  auto& log = ball.AddComponent<TouchRecorder>();
  Steps(100);
  ASSERT_GE(log.Count("begin"), 1);
  EXPECT_NEAR(log.entries.front().speed, std::sqrt(2 * 9.81f * 4.6f), 0.3f);
}

TEST_F(ContactTest, SettledStackReportsNoFurtherChanges) {
  Ground();
  for (int i = 0; i < 5; ++i) {
    GameObject& box = Object("Box" + std::to_string(i), {0, 0.5f + i * 1.0f, 0});
    Box(box);
    Body(box);
  }
  auto& log = world().Find("Box2")->AddComponent<TouchRecorder>();
  Steps(100);
  size_t settled = log.entries.size();
  EXPECT_EQ(log.Count("begin"), 2);  // the boxes above and below
  Steps(200);
  EXPECT_EQ(log.entries.size(), settled);
}

TEST_F(ContactTest, EndIsReportedWhenTheBodiesPart) {
  Ground();
  GameObject& ball = Object("Ball", {0, 0.5f, 0});
  Sphere(ball);
  Rigidbody& rb = Body(ball);
  auto& log = ball.AddComponent<TouchRecorder>();
  Steps(10);
  ASSERT_EQ(log.Count("begin"), 1);
  rb.SetVelocity({0, 8, 0});
  Steps(10);
  EXPECT_EQ(log.Count("end"), 1);
  EXPECT_EQ(log.entries.back().other, "Ground");
}

// A child collider of a body reports to its own object and to the body's object.
TEST_F(ContactTest, CompoundChildReportsToItsObjectAndItsBody) {
  Ground();
  GameObject& body = Object("Body", {0, 3, 0});
  Body(body);
  auto& bodyLog = body.AddComponent<TouchRecorder>();
  GameObject& foot = Object("Foot", {0.5f, 2, 0}, &body.GetTransform());
  Box(foot, {0.5f, 0.5f, 0.5f});
  auto& footLog = foot.AddComponent<TouchRecorder>();
  Steps(100);
  EXPECT_EQ(footLog.Count("begin"), 1);
  EXPECT_EQ(bodyLog.Count("begin"), 1);
  // The body fell as one piece with its foot, which came to rest on the floor.
  EXPECT_NEAR(foot.GetTransform().Position().y, 0.25f, 0.05f);
  EXPECT_NEAR(body.GetTransform().Position().y, 1.25f, 0.05f);
}

// A hook that destroys the other object, or itself, does not break the rest of the dispatch.
class Smasher final : public Component {
 public:
  static constexpr std::string_view TypeName = "Smasher";
  int hits = 0;
  void OnContactBegin(const Contact& c) {
    ++hits;
    GetEngine().GetWorld().Destroy(*c.gameObject);
    GetEngine().GetWorld().Destroy(Owner());
  }
};

TEST_F(ContactTest, HooksMayDestroyEitherSide) {
  GameObject& block = Object("Block", {0, 0, 0});
  Box(block);
  block.AddComponent<Smasher>();
  GameObject& ball = Object("Ball", {0, 2, 0});
  Sphere(ball);
  Body(ball).SetVelocity({0, -10, 0});
  ball.AddComponent<Smasher>();
  Ref<GameObject> blockRef(block), ballRef(ball);
  Steps(20);
  EXPECT_FALSE(blockRef);
  EXPECT_FALSE(ballRef);
  EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 3).empty());
}

}  // namespace
}  // namespace rubble::testing
