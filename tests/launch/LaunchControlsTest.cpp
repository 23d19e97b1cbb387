/*
 * Drives the launcher by simulated touches and launch requests, and checks the projectiles, the
 * stage and the launch count that result. Each test starts in the picking stage; a tap makes a
 * projectile the held one and moves the stage to Aiming, and a launch request then releases it and
 * moves the stage to Launched. The order is therefore tap, then launch, and both work through the
 * LaunchControls on the one Launcher and the shared LevelManager.
 */
#include "launch/LaunchControls.h"

#include <gtest/gtest.h>

#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The children argument is pasted in as raw JSON, so it must be a complete array; the default is
// an empty one.
std::string Projectile(const std::string& name, float x, const std::string& children = "[]") {
  return R"({"name": ")" + name + R"(", "tag": "Projectile", "position": [)" + std::to_string(x) +
         R"(, 0.5, 0], "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
      {"type": "SphereCollider"}, {"type": "ProjectileControls"}], "children": )" +
         children + "}";
}

// Three waiting projectiles; the third is built of three bodies.
const std::string kScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -10], "rotation": [15, 0, 0],
   "components": [{"type": "Camera"}]},
  {"name": "Launcher", "position": [0, 2, 5], "components": [{"type": "TrajectoryPredictor"},
     {"type": "LaunchControls", "fields": {"launchPoint": {"object": "Launcher/Point"}}}],
   "children": [{"name": "Point", "rotation": [-10, 0, 0]}]},
  )" + Projectile("A", -3) +
                           ", " + Projectile("B", 0) + ", " + Projectile("C", 3, R"([
     {"name": "Part 1", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}}]},
     {"name": "Part 2", "position": [0, -1, 0], "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}}]}])") +
                           "]}";

class LaunchControlsTest : public SceneFixture {
 protected:
  void SetUp() override {
    WriteScenes({kScene});
    Start();
    // One frame runs before the stage is forced to Picking, so the scene's first-frame work is
    // done by then.
    Step();
    level().viewNum = CameraStage::Picking;
  }
  LevelManager& level() { return *LevelManager::instance; }
  LaunchControls& controls() { return *world().Find("Launcher")->GetComponent<LaunchControls>(); }
  GameObject& projectile(const std::string& name) { return *world().Find(name); }
  // A tap takes two frames, a press and a release at the same screen point. The point comes from
  // the projectile's current position, so the main camera must have it in view.
  void Tap(const std::string& name) {
    Vector3 p = Camera::Main()->WorldToScreenPoint(projectile(name).GetTransform().Position());
    engine().RunFrame(kFrame, {{0, TouchPhase::Began, {p.x, p.y}}});
    engine().RunFrame(kFrame, {{0, TouchPhase::Ended, {p.x, p.y}}});
  }
  // Only raises the request flag; the launch itself happens in the frame that follows.
  void LaunchHeld() {
    controls().launch = true;
    Step();
  }
};

TEST_F(LaunchControlsTest, ATapPicksAWaitingProjectileAndHoldsItAtTheLaunchPoint) {
  Tap("A");
  EXPECT_EQ(level().viewNum, CameraStage::Aiming);
  EXPECT_EQ(controls().pickedObj.Get(), &projectile("A"));
  // The launch point has no offset of its own, so it coincides with the launcher at (0, 2, 5).
  EXPECT_NEAR(Vector3::Distance(projectile("A").GetTransform().Position(), {0, 2, 5}), 0, 1e-4);

  // Picking another makes that one held; the first stays where it was last put.
  level().viewNum = CameraStage::Picking;
  Tap("B");
  EXPECT_EQ(level().viewNum, CameraStage::Aiming);
  EXPECT_EQ(controls().pickedObj.Get(), &projectile("B"));
  EXPECT_TRUE(projectile("A").GetComponent<ProjectileControls>()->picked);
}

TEST_F(LaunchControlsTest, LaunchesGoOffWithTheForceAndASpinAndStopAtTheCount) {
  // The loop does not go back to Picking between the shots, so B is tapped with the stage left at
  // Launched.
  for (const char* name : {"A", "B"}) {
    Tap(name);
    LaunchHeld();
    Rigidbody& body = *projectile(name).GetComponent<Rigidbody>();
    EXPECT_FALSE(body.isKinematic);
    EXPECT_EQ(projectile(name).GetTransform().Parent()->Owner().Name(), "Launched Objects");
    // The scene sets no force, so this speed rests on the component's default. The tolerance
    // allows for changes within the launch frame.
    EXPECT_NEAR(body.Velocity().Magnitude(), 150, 1.0);
    Vector3 spin = body.AngularVelocity();
    for (float w : {spin.x, spin.y, spin.z})
      EXPECT_LE(std::abs(w), 1.0f);
    EXPECT_TRUE(projectile(name).GetComponent<ProjectileControls>()->launched);
    EXPECT_EQ(level().viewNum, CameraStage::Launched);
    EXPECT_FALSE(controls().pickedObj);
  }
  // The count goes up by one per launch and is not reset by picking.
  EXPECT_EQ(level().objNum, 2);

  // A launched projectile cannot be picked again.
  level().viewNum = CameraStage::Picking;
  Tap("A");
  EXPECT_EQ(level().viewNum, CameraStage::Picking);
}

TEST_F(LaunchControlsTest, AProjectileOfSeveralBodiesLeavesAsSeparateBodies) {
  Tap("C");
  Step(2);
  LaunchHeld();
  World& w = world();
  GameObject* launched = w.Find("Launched Objects");
  ASSERT_NE(launched, nullptr);
  // The root and its two parts end up as siblings under the shared parent, which is why the parts
  // are looked up there by path below.
  EXPECT_EQ(launched->GetTransform().Children().size(), 3u);
  Vector3 root = projectile("C").GetComponent<Rigidbody>()->Velocity();
  for (const char* part : {"Launched Objects/Part 1", "Launched Objects/Part 2"}) {
    GameObject* p = w.Find(part);
    ASSERT_NE(p, nullptr) << part;
    // The parts must leave with the root's velocity, or the projectile would be torn apart at
    // launch.
    EXPECT_NEAR(Vector3::Distance(p->GetComponent<Rigidbody>()->Velocity(), root), 0, 1.0);
    // The parts start without spin, unlike the root, which may turn at up to 1 about each axis.
    EXPECT_NEAR(p->GetComponent<Rigidbody>()->AngularVelocity().Magnitude(), 0, 0.1);
  }
}

TEST_F(LaunchControlsTest, ARequestAfterTheLastProjectileIsDropped) {
  for (const char* name : {"A", "B", "C"}) {
    Tap(name);
    LaunchHeld();
  }
  EXPECT_EQ(level().objNum, 3);
  LaunchHeld();
  EXPECT_EQ(level().objNum, 3);
  // The request is consumed even though nothing is left to launch, so it cannot linger into later
  // frames.
  EXPECT_FALSE(controls().launch);
}

}  // namespace
}  // namespace rubble::testing
