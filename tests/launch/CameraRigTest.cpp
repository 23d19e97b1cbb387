/*
 * Runs the camera components in small JSON scenes and compares the poses they produce with values
 * worked out in the test. A scene is written and started, the test sets the stage or time mode on
 * the shared LevelManager or moves an object, steps the engine, and then reads transforms, flags
 * and the frame's delta time. Expected eases combine the pose from before a step with the delta of
 * that same step, so the order of reads matters. Objects are looked up by name at each use,
 * because one test starts its scene twice.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "launch/PullLauncherControll.h"
#include "launch/camera/CamFollowSpeed.h"
#include "launch/camera/CameraControl.h"
#include "launch/camera/CameraMoveLeftRight.h"
#include "launch/camera/CameraShake.h"
#include "launch/camera/PositionChaser.h"
#include "launch/camera/SlowmoToggler.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// Real seconds per frame that the frame counts below assume for a plain Step(); 5 / kFrame gives
// 300 frames at time scale 1.
constexpr double kFrame = 1.0 / 60.0;

// The rig and its pose anchors, all at the root so that local and world values agree. The start
// anchor carries a follow speed of its own, which the level-start stage must ignore.
std::string RigScene(bool withLauncher, int timeControl) {
  // The fragment brings its own trailing comma, so the scene stays valid JSON when it is left out.
  // Tests that touch readyToLaunch need the launcher.
  std::string launcher =
      withLauncher ? R"({"name": "Launcher", "components": [{"type": "PullLauncherControll"}]},)" : "";
  // The anchors differ in position and in speed (1, 2, 3, 4 and 6), so easing toward the wrong
  // one, or at the wrong rate, shows in the numbers.
  return R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": )" +
         std::to_string(timeControl) + R"(}}]},
  )" + launcher +
         R"(
  {"name": "Start", "position": [0, 10, -20], "rotation": [30, 0, 0],
   "components": [{"type": "CamFollowSpeed", "fields": {"speed": 1}}]},
  {"name": "Pick", "position": [0, 4, -12], "rotation": [15, 0, 0],
   "components": [{"type": "CamFollowSpeed", "fields": {"speed": 2}}]},
  {"name": "Aim", "position": [0, 3, -9], "rotation": [10, 20, 0],
   "components": [{"type": "CamFollowSpeed", "fields": {"speed": 3}}]},
  {"name": "Launch", "position": [5, 6, -4], "rotation": [20, -40, 0],
   "components": [{"type": "CamFollowSpeed", "fields": {"speed": 4}}]},
  {"name": "Last Shot", "position": [-6, 8, 3], "rotation": [25, 90, 0],
   "components": [{"type": "CamFollowSpeed", "fields": {"speed": 6}}]},
  {"name": "Rig", "components": [{"type": "CameraControl", "fields": {
     "startPos": {"object": "Start"}, "pick": {"object": "Pick"}, "aim": {"object": "Aim"},
     "launch": {"object": "Launch"}, "lastShot": {"object": "Last Shot"}}}]}
]})";
}

class CameraRigFixture : public SceneFixture {
 protected:
  CameraRigFixture() {
    AddType<CamFollowSpeed>();
    AddType<CameraControl>();
    AddType<CameraMoveLeftRight>();
    AddType<CameraShake>();
    AddType<PositionChaser>();
    AddType<SlowmoToggler>();
  }
  LevelManager& level() { return *LevelManager::instance; }
  Transform& Find(const std::string& name) { return world().Find(name)->GetTransform(); }
  // Scaled length of the frame last run, so read it after the Step() it belongs to.
  float dt() { return engine().GetTime().DeltaTime(); }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraControlTest : public CameraRigFixture {
 protected:
  void StartRig(bool withLauncher, int timeControl) {
    WriteScenes({RigScene(withLauncher, timeControl)});
    Start();
  }
  Transform& rig() { return Find("Rig"); }
  // Dereferenced without a check: usable only after StartRig(true, ...).
  PullLauncherControll& launcher() { return *world().Find("Launcher")->GetComponent<PullLauncherControll>(); }
};

// Counts frames until the stage leaves Intro: five seconds are 300 frames at scale 1 and 600 at
// scale 0.5, so an intro timed in real seconds would fail the second pass.
TEST_F(CameraControlTest, StartsAtTheStartPoseAndTheIntroTakesFiveSecondsOfGameTime) {
  // Mode 3 leaves the time scale to the test.
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    StartRig(false, 3);
    engine().GetTime().SetTimeScale(scale);
    EXPECT_EQ(level().viewNum, CameraStage::LevelStart);
    Step();
    EXPECT_EQ(level().viewNum, CameraStage::Intro);
    int frames = 1;
    // The cap turns an intro that never ends into a failed expectation instead of a hang.
    while (level().viewNum == CameraStage::Intro && frames < 2000) {
      Step();
      ++frames;
    }
    EXPECT_EQ(level().viewNum, CameraStage::Picking);
    // The float sum of 1/600-ths can carry the end one frame past the exact five seconds.
    EXPECT_GE(frames, static_cast<int>(std::lround(5 / (kFrame * scale))));
    EXPECT_LE(frames, static_cast<int>(std::lround(5 / (kFrame * scale))) + 1);
    EXPECT_FLOAT_EQ(rig().Owner().GetComponent<CameraControl>()->introLerp, 0);
    ExpectNear(rig().LocalPosition(), Find("Pick").LocalPosition(), 0.02f);
  }
}

TEST_F(CameraControlTest, TheIntroStartsFromTheStartPose) {
  StartRig(true, 0);
  // Thrown far off before the first frame: without a snap to the start pose, a small intro ease
  // would leave the rig tens of units away.
  rig().SetLocalPosition({50, 50, 50});
  Step();
  // The start hook put the rig at the start pose; the first intro frame moved it only a little.
  ExpectNear(rig().LocalPosition(), Find("Start").LocalPosition(), 0.01f);
  EXPECT_GT(Quaternion::Dot(rig().LocalRotation(), Find("Start").LocalRotation()), 0.9999f);
}

TEST_F(CameraControlTest, EachStageEasesTowardItsPoseAtItsSpeedAndClearsReadiness) {
  StartRig(true, 0);
  // Gets past the first-frame switch to the intro, so that setting stage 0 by hand below tests
  // easing to the start pose.
  Step(2);
  struct Case {
    int viewNum;
    const char* anchor;
    float speed;
  };
  // Stage 0 expects speed 5 although its anchor says 1; the other rows expect their anchor's own
  // speed. Aiming has its own test, as readiness depends on distance there.
  for (const Case c : {Case{0, "Start", 5}, Case{2, "Pick", 2}, Case{4, "Launch", 4}, Case{5, "Last Shot", 6}}) {
    SCOPED_TRACE(c.anchor);
    rig().SetLocalPosition({1, 1, 1});
    rig().SetLocalRotation(Quaternion::Identity());
    level().viewNum = c.viewNum;
    // Set before each step, so that finding it false afterwards proves the rig cleared it.
    launcher().readyToLaunch = true;
    Step();
    Transform& anchor = Find(c.anchor);
    // The share of the remaining way covered in one frame: a delta of 0.025 s at speed 2 gives
    // 0.05.
    float t = dt() * c.speed;
    ExpectNear(rig().LocalPosition(), Vector3::Lerp({1, 1, 1}, anchor.LocalPosition(), t), 1e-4f);
    Quaternion q = Quaternion::Lerp(Quaternion::Identity(), anchor.LocalRotation(), t);
    // A quaternion and its negation are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(Quaternion::Dot(rig().LocalRotation(), q)), 0.99999f);
    EXPECT_FALSE(launcher().readyToLaunch);
    // Each frame leaves 1 - t of the distance. With t = 0.05, 200 frames leave about 0.000035 of
    // the 13.4 units to Pick, which is within the tolerance below.
    Step(200);
    ExpectNear(rig().LocalPosition(), anchor.LocalPosition(), 1e-3f);
    EXPECT_FALSE(launcher().readyToLaunch);
  }
}

TEST_F(CameraControlTest, AimingIsReadyOnlyOnceWithinHalfAUnitOfTheAimPose) {
  StartRig(true, 0);
  Step(2);
  // Pick lies about 3.2 units from Aim, so the run begins not ready and has to cross the half-unit
  // limit.
  rig().SetLocalPosition(Find("Pick").LocalPosition());
  level().viewNum = CameraStage::Aiming;
  Vector3 aim = Find("Aim").Position();
  int readyFrames = 0;
  for (int i = 0; i < 200; ++i) {
    Step();
    // Measured after the step, so readiness must reflect where the rig stands once the frame is
    // over, not where it began.
    float distance = Vector3::Distance(rig().Position(), aim);
    ASSERT_EQ(launcher().readyToLaunch, distance < 0.5f) << "frame " << i << ", distance " << distance;
    readyFrames += launcher().readyToLaunch;
  }
  // Without this, a rig that never came near would pass the loop, with both sides false
  // throughout.
  EXPECT_GT(readyFrames, 0);
  // Back to picking clears it at once.
  level().viewNum = CameraStage::Picking;
  Step();
  EXPECT_FALSE(launcher().readyToLaunch);
}

TEST_F(CameraControlTest, UnknownStagesHoldTheCameraAndOnlyLowOnesClearReadiness) {
  StartRig(true, 0);
  Step(2);
  struct Case {
    int viewNum;
    bool readyAfter;
  };
  // One stage past the last known one and one below the first: 6 leaves the flag set, -1 clears
  // it.
  for (const Case c : {Case{6, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.viewNum);
    Vector3 p{2, 3, 4};
    Quaternion q = Quaternion::Euler(5, 6, 7);
    rig().SetLocalPosition(p);
    rig().SetLocalRotation(q);
    level().viewNum = c.viewNum;
    launcher().readyToLaunch = true;
    Step(10);
    // Compared exactly, since even a slight ease over ten frames would count as movement.
    EXPECT_EQ(rig().LocalPosition(), p);
    EXPECT_EQ(rig().LocalRotation(), q);
    EXPECT_EQ(launcher().readyToLaunch, c.readyAfter);
  }
}

// The pivot that shakes, under a rig, resting at a local position of its own.
const std::string kShakeScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Rig", "position": [10, 0, 0], "children": [
     {"name": "CameraShake", "position": [1, 2, 3], "components": [{"type": "CameraShake"}]}]}
]})";

class CameraShakeTest : public CameraRigFixture {
 protected:
  void SetUp() override {
    WriteScenes({kShakeScene});
    Start();
  }
  Transform& pivot() { return Find("CameraShake"); }
  CameraShake& shake() { return *pivot().Owner().GetComponent<CameraShake>(); }
};

// The duration must run down in both modes, while the pivot leaves its rest position in mode 0
// alone. The scene puts the parent at x = 10, so mixing up local and world positions would show as
// a large offset.
TEST_F(CameraShakeTest, ShakesForItsGameTimeOnlyInNormalTimeThenRestsWhereItStarted) {
  const Vector3 rest{1, 2, 3};
  struct Case {
    int timeControl;
    bool moves;
  };
  for (const Case c : {Case{0, true}, Case{2, false}}) {
    SCOPED_TRACE(c.timeControl);
    level().timeControl = c.timeControl;
    Step(2);  // the mode's time scale is in force from the frame after it is set
    shake().shakeDuration = 0.3f;
    shake().shakeAmount = 0.5f;
    int frames = 0;
    float shakingTime = 0;
    while (shake().shakeDuration > 0 && frames < 1000) {
      float before = shake().shakeDuration;
      Step();
      ++frames;
      shakingTime += dt();
      EXPECT_NEAR(shake().shakeDuration, before - dt(), 1e-6f);
      float offset = Vector3::Distance(pivot().LocalPosition(), rest);
      if (c.moves) {
        EXPECT_GT(offset, 0);
        // The amount is the greatest distance from rest, with a little slack for float rounding.
        EXPECT_LE(offset, 0.5f + 1e-5f);
      } else {
        EXPECT_EQ(offset, 0);
      }
    }
    // Together these two checks say that the shake ended on the first frame to reach 0.3 s: the
    // total is enough, but without the last frame it is not.
    EXPECT_GE(shakingTime, 0.3f - 1e-5f);
    EXPECT_LT(shakingTime - dt(), 0.3f);
    // The last shaking frame may take the duration below zero and leave the pivot displaced; the
    // frame after it sets zero and restores the rest position.
    Step();
    EXPECT_EQ(shake().shakeDuration, 0);
    EXPECT_EQ(pivot().LocalPosition(), rest);
  }
}

// The main camera under its pivot, with the launcher it follows.
const std::string kMoveScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Launcher", "position": [0, 2.5, 0.5]},
  {"name": "Main Camera", "position": [0.7, 1, -2], "components": [{"type": "CameraMoveLeftRight"}]}
]})";

TEST_F(CameraRigFixture, CameraMoveLeftRightFollowsThePullWhileAimingAndKeepsItsX) {
  WriteScenes({kMoveScene});
  Start();
  Step();
  Transform& camera = Find("Main Camera");
  Transform& launcher = Find("Launcher");
  struct Case {
    int viewNum;
    float pulledBack;
    Vector3 target;  // y and z; x is whatever the camera has
  };
  // While aiming, a pull of 0 gives y 0 and z 0, and a pull of 2 gives y 2 and z -7. The stage 2
  // row is pulled back too, yet expects the scene's own y and z, so the pull must count for
  // nothing there.
  for (const Case c : {Case{3, 0, {0, 0, 0}}, Case{3, 2, {0, 2, -7}}, Case{2, 2, {0, 1, -2}}, Case{4, 0, {0, 1, -2}}}) {
    SCOPED_TRACE(c.viewNum * 10 + c.pulledBack);
    level().viewNum = c.viewNum;
    launcher.SetLocalPosition({0, 2.5f, 0.5f - c.pulledBack});
    // The x differs from the 0.7 in the scene, which tells keeping the current x from restoring
    // the first one.
    Vector3 from{1.3f, 5, 5};
    camera.SetLocalPosition(from);
    Step();
    Vector3 target{1.3f, c.target.y, c.target.z};
    // The ease runs at 2 per game second, so a delta of 0.025 s covers a twentieth of the way.
    ExpectNear(camera.LocalPosition(), Vector3::Lerp(from, target, dt() * 2), 1e-4f);
    Step(300);
    ExpectNear(camera.LocalPosition(), target, 1e-3f);
  }
}

// Two objects to stay between, and an enemy so that the level is not won while the test runs.
const std::string kChaseScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Enemy", "tag": "Enemy"},
  {"name": "A", "position": [2, 0, 0]},
  {"name": "B", "position": [4, -10, 2]},
  {"name": "Chaser", "components": [{"type": "PositionChaser", "fields": {
     "obj": [{"object": "A"}, {"object": "B"}], "lockX": false}}]}
]})";

TEST_F(CameraRigFixture, PositionChaserStaysMidwayAndFailsTheLevelBelowMinusTwenty) {
  WriteScenes({kChaseScene});
  Start();
  Transform& chaser = Find("Chaser");
  auto& chase = *chaser.Owner().GetComponent<PositionChaser>();
  Step();
  // The midpoint of A (2, 0, 0) and B (4, -10, 2), reached in a single frame with no easing.
  EXPECT_EQ(chaser.Position(), (Vector3{3, -5, 1}));
  chase.lockX = true;
  Find("B").SetPosition({4, -40, 2});  // midpoint exactly at -20: not yet fallen
  Step();
  // With lockX the x goes to 0; it is not held at the 3 of the frame before.
  EXPECT_EQ(chaser.Position(), (Vector3{0, -20, 1}));
  EXPECT_FALSE(level().levelComplete);
  EXPECT_FALSE(level().levelFailed);
  // Moves the midpoint to y = -20.25, just past the limit.
  Find("B").SetPosition({4, -40.5f, 2});
  Step();
  EXPECT_LT(chaser.Position().y, -20);
  EXPECT_TRUE(level().levelComplete);
  EXPECT_TRUE(level().levelFailed);
  // The fall marks the level complete and failed without setting gameOver in that frame.
  EXPECT_FALSE(level().gameOver);
}

}  // namespace
}  // namespace rubble::testing
