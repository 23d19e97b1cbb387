/*
 * Feeds simulated touches, frame by frame, to a launcher built from a small JSON scene and checks
 * how it answers: pull-back, aim, force, springs, predicted path, launch request and slow-motion
 * view turning. The fixture opens the scene in the aiming stage with the launcher ready, and each
 * test then drags, lifts and reads the components' state. Finger positions live in the fixture, so
 * successive drags in one test continue from where the last one ended.
 */
#include "launch/PullLauncherControll.h"

#include <gtest/gtest.h>

#include "launch/LaunchControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/predict/TrajectoryPredictor.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// A launcher with its aiming pivot, two springs, and a camera pivot with the main camera.
const std::string kLauncherScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Launcher", "position": [0, 2.5, 0], "components": [
     {"type": "Rigidbody", "fields": {"useGravity": false}},
     {"type": "SpringJoint", "fields": {"spring": 60}},
     {"type": "SpringJoint", "fields": {"spring": 40}},
     {"type": "TrajectoryPredictor"},
     {"type": "LaunchControls", "fields": {"launchPoint": {"object": "Launcher/Holder/Launch Point"}}},
     {"type": "PullLauncherControll", "fields": {
        "joint": [{"object": "Launcher"}, {"object": "Launcher", "index": 1}], "holder": {"object": "Launcher/Holder"}}}],
   "children": [{"name": "Holder", "children": [{"name": "Launch Point", "position": [0, 0, 0.5]}]}]},
  {"name": "Rig", "children": [{"name": "CameraShake", "children": [
     {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -2], "components": [{"type": "Camera"}]}]}]}
]})";

class PullLauncherTest : public SceneFixture {
 protected:
  void SetUp() override {
    WriteScenes({kLauncherScene});
    Start();
    Step();  // start hooks
    // Both this stage and the readiness flag must be set before a drag has an effect; tests that
    // need a closed gate undo one of them.
    level().viewNum = CameraStage::Aiming;
    pull().readyToLaunch = true;
  }
  // These accessors look their object up on each call and dereference the result, so they work
  // only once the scene has started.
  LevelManager& level() { return *LevelManager::instance; }
  GameObject& launcher() { return *world().Find("Launcher"); }
  PullLauncherControll& pull() { return *launcher().GetComponent<PullLauncherControll>(); }
  LaunchControls& launch() { return *launcher().GetComponent<LaunchControls>(); }
  Transform& holder() { return world().Find("Launcher/Holder")->GetTransform(); }
  Transform& cameraPivot() { return world().Find("Rig/CameraShake")->GetTransform(); }

  /// One finger down at (500, 1000), moved by (dx, dy) per frame for `frames` frames.
  void Drag(float dx, float dy, int frames, int fingers = 1) {
    std::vector<TouchReport> down, moved;
    for (int f = 0; f < fingers; ++f)
      down.push_back({f, TouchPhase::Began, position_[f]});
    // The touch-down frame carries no movement, so the distance dragged is exactly the per-frame
    // step times `frames`, though one frame more is run. No finger is lifted at the end: a test
    // calls Lift for that.
    engine().RunFrame(kFrame, down);
    for (int i = 0; i < frames; ++i) {
      moved.clear();
      for (int f = 0; f < fingers; ++f) {
        position_[f] += Vector2{dx, dy};
        moved.push_back({f, TouchPhase::Moved, position_[f]});
      }
      engine().RunFrame(kFrame, moved);
    }
  }
  void Lift(TouchPhase phase = TouchPhase::Ended) { engine().RunFrame(kFrame, {{0, phase, position_[0]}}); }

  static constexpr double kFrame = 1.0 / 60.0;
  // One starting point per finger, which limits Drag to two fingers.
  Vector2 position_[2] = {{500, 1000}, {600, 1000}};
};

TEST_F(PullLauncherTest, ADownwardDragPullsBackAndDownTiltsUpAndRaisesTheForce) {
  Drag(0, -10, 10);  // 100 pixels down
  Vector3 p = launcher().GetTransform().LocalPosition();
  EXPECT_NEAR(p.z, -2.5f, 1e-4);                          // 100 x 0.025 back
  EXPECT_NEAR(p.y, 2.5f - 0.125f, 1e-4);                  // 100 x 0.00125 down
  EXPECT_NEAR(holder().LocalEulerAngles().x, 357, 1e-3);  // 3 degrees up
  // The resting force is 150 and each pixel adds 0.05: 150 + 100 x 0.05 = 155.
  EXPECT_NEAR(launch().force, 155, 1e-3);
  EXPECT_TRUE(launcher().GetComponent<Rigidbody>()->isKinematic);
  auto joints = launcher().GetComponents<SpringJoint>();
  // While held, the springs give up the scene's 60 and 40 for 0 and 1.
  EXPECT_EQ(joints[0]->spring, 0);
  EXPECT_EQ(joints[1]->spring, 1);
  EXPECT_EQ(launcher().GetComponent<TrajectoryPredictor>()->iterationLimit, 300);
}

TEST_F(PullLauncherTest, ClampsHoldTheLauncherAndAimButTheForceKeepsGrowing) {
  // Unclamped, 1500 pixels would give 37.5 back, 1.875 down and 45 degrees of tilt; the limits are
  // 7, 1.5 and 13 (360 - 13 = 347). The force has no such stop here: 150 + 1500 x 0.05 = 225.
  Drag(0, -50, 30);  // 1500 pixels down
  Vector3 p = launcher().GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(p.z, -7);
  EXPECT_FLOAT_EQ(p.y, 1.0f);  // at most 1.5 below the rest height
  EXPECT_NEAR(holder().LocalEulerAngles().x, 347, 1e-3);
  EXPECT_NEAR(launch().force, 225, 1e-2);
  Drag(0, 50, 2);  // upward drag lowers the force again
  EXPECT_NEAR(launch().force, 220, 1e-2);
  // 2000 pixels up would take the force from 220 to 120, but it stops at its resting 150.
  Drag(0, 50, 40);
  EXPECT_FLOAT_EQ(launch().force, 150);
  EXPECT_NEAR(holder().LocalEulerAngles().x, 0, 1e-3);  // never tilts downward
}

TEST_F(PullLauncherTest, SidewaysDragsTurnAimAndCameraPivotWithinThirtyDegrees) {
  struct Case {
    float dx;
    int frames;
    float yaw;
  };
  // The cases share one scene, so yaw carries over and their order matters. At -0.05 degrees a
  // pixel, 200 pixels give -10 (read as 350), 1200 more are held at -30 (330), and 2400 back the
  // other way end at +30.
  for (const Case c : {Case{10, 20, 350}, Case{40, 30, 330}, Case{-40, 60, 30}}) {
    SCOPED_TRACE(c.dx * c.frames);
    Drag(c.dx, 0, c.frames);
    EXPECT_NEAR(holder().LocalEulerAngles().y, c.yaw, 1e-2);
    EXPECT_NEAR(cameraPivot().LocalEulerAngles().y, c.yaw, 1e-2);
    EXPECT_NEAR(holder().LocalEulerAngles().z, 0, 1e-3);
  }
}

TEST_F(PullLauncherTest, TwoFingersPullTwiceAsFast) {
  // Each finger moves 50 pixels and the movements add up, matching one finger's 100.
  Drag(0, -5, 10, 2);
  EXPECT_NEAR(launcher().GetTransform().LocalPosition().z, -2.5f, 1e-4);
  EXPECT_NEAR(launch().force, 155, 1e-3);
}

TEST_F(PullLauncherTest, LiftingReleasesTheSpringsAndRequestsTheLaunch) {
  Drag(0, -10, 5);
  Lift();
  // The launch controls run before the launcher on this object, so the request waits for them
  // in the next frame, with the force still as it stood at the release.
  EXPECT_TRUE(launch().launch);
  EXPECT_NEAR(launch().force, 152.5f, 1e-3);
  EXPECT_FALSE(pull().readyToLaunch);
  EXPECT_FALSE(launcher().GetComponent<Rigidbody>()->isKinematic);
  auto joints = launcher().GetComponents<SpringJoint>();
  // The release puts back the spring values that the scene gave each joint.
  EXPECT_EQ(joints[0]->spring, 60);
  EXPECT_EQ(joints[1]->spring, 40);
  Step();  // no finger: the force and the path return to rest
  EXPECT_FLOAT_EQ(launch().force, 150);
  EXPECT_EQ(launcher().GetComponent<TrajectoryPredictor>()->iterationLimit, 0);
}

TEST_F(PullLauncherTest, TouchesDoNothingBeforeThePickingStageOrBeforeReadiness) {
  level().viewNum = CameraStage::Intro;
  Drag(0, -10, 5);
  EXPECT_FLOAT_EQ(launcher().GetTransform().LocalPosition().z, 0);
  // Now the other gate alone is closed: the stage is right but the launcher is not ready.
  level().viewNum = CameraStage::Aiming;
  pull().readyToLaunch = false;
  Drag(0, -10, 5);
  EXPECT_FLOAT_EQ(launcher().GetTransform().LocalPosition().z, 0);
  EXPECT_FLOAT_EQ(launch().force, 150);
}

TEST_F(PullLauncherTest, ACancelledTouchDoesNotLaunch) {
  Drag(0, -10, 5);
  Lift(TouchPhase::Cancelled);
  Step();
  // Readiness survives a cancelled touch, unlike a normal lift, so the player can pull again.
  EXPECT_TRUE(pull().readyToLaunch);
  EXPECT_FALSE(launch().launch);
  EXPECT_FLOAT_EQ(launch().force, 150);
  EXPECT_TRUE(launcher().GetComponent<Rigidbody>()->isKinematic);  // stays where it was pulled
}

TEST_F(PullLauncherTest, ViewRotationModeTurnsTheViewOnceInSlowTime) {
  GameObject& view = world().CreateObject("View");
  pull().viewHolder = view;
  pull().rotTop = true;
  Drag(20, 0, 5);
  EXPECT_EQ(level().timeControl, TimeControl::ViewRotationSlowMotion);
  // Yaw is read in the range 0 to 360, so a turn of -25 degrees appears as 335.
  EXPECT_NEAR(view.GetTransform().LocalEulerAngles().y, 360 - 25, 1e-3);  // 100 px x -0.25 degrees
  EXPECT_FLOAT_EQ(launcher().GetTransform().LocalPosition().z, 0);
  Lift();
  // Lifting the finger ends the mode at once, while normal time is checked only after one more
  // frame. The launcher is still ready, so the next drag pulls it again.
  EXPECT_FALSE(pull().rotTop);
  Step();
  EXPECT_EQ(level().timeControl, TimeControl::Normal);
  Drag(0, -10, 2);
  EXPECT_LT(launcher().GetTransform().LocalPosition().z, 0);
}

}  // namespace
}  // namespace rubble::testing
