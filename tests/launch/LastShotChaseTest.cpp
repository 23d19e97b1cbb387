#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "launch/LaunchControls.h"
#include "launch/ProjectileControls.h"
#include "launch/abilities/ChaseBullet.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Two waiting projectiles and a launcher that throws along +z at 6 units per second from height 1:
// A flies without gravity, straight down the middle; B is held back by drag and stops near the
// launcher. At the end of A's line stands a heavy wall with the given tag (none when empty). The
// chaser waits behind the launcher; its trigger is wide enough to reach the wall from the middle of
// a ball resting against it. Launched projectiles go under a moved parent, so that their local
// positions are not their world ones. An enemy far away keeps the level from being won.
std::string ChaseScene(const std::string& wallTag) {
  std::string wall = wallTag.empty() ? "" : R"(
  {"name": "Wall", "tag": ")" + wallTag + R"(", "position": [0, 3, 20], "scale": [6, 6, 1], "components": [
    {"type": "Rigidbody", "fields": {"mass": 1000}}, {"type": "BoxCollider"}]},)";
  return R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Bystander", "tag": "Enemy"},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -10], "rotation": [15, 0, 0],
   "components": [{"type": "Camera"}]},
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]},
  {"name": "Launched Objects", "position": [2, 0, -3]},
  {"name": "Launcher", "position": [0, 1, 0], "components": [{"type": "LaunchControls", "fields": {
     "launchPoint": {"object": "Launcher/Point"}, "force": 6}}], "children": [{"name": "Point"}]},)" +
         wall + R"(
  {"name": "A", "tag": "Projectile", "position": [-3, 0.5, -3], "components": [
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}, {"type": "SphereCollider"},
    {"type": "ProjectileControls"}]},
  {"name": "B", "tag": "Projectile", "position": [3, 0.5, -3], "components": [
    {"type": "Rigidbody", "fields": {"isKinematic": true, "drag": 10}}, {"type": "SphereCollider"},
    {"type": "ProjectileControls"}]},
  {"name": "Chaser", "position": [0, 1, -4], "components": [
    {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1.5}}, {"type": "ChaseBullet"}]}
]})";
}

class ChaseTest : public SceneFixture {
 protected:
  void StartChase(const std::string& wallTag) {
    WriteScenes({ChaseScene(wallTag)});
    Start();
    Frame();
    level().viewNum = CameraStage::Picking;
  }
  LevelManager& level() { return *LevelManager::instance; }
  GameObject& object(const std::string& name) { return *world().Find(name); }
  ChaseBullet& chase() { return *object("Chaser").GetComponent<ChaseBullet>(); }
  ProjectileControls& shot(const std::string& name) { return *object(name).GetComponent<ProjectileControls>(); }
  Vector3 PositionOf(const std::string& name) { return object(name).GetTransform().Position(); }
  float timeScale() { return engine().GetTime().TimeScale(); }

  void Frame() { engine().RunFrame(kFrame); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      Frame();
  }
  void Tap(const std::string& name) {
    Vector3 p = Camera::Main()->WorldToScreenPoint(PositionOf(name));
    engine().RunFrame(kFrame, {{0, TouchPhase::Began, {p.x, p.y}}});
    engine().RunFrame(kFrame, {{0, TouchPhase::Ended, {p.x, p.y}}});
  }
  /// Launches the held projectile; true once the chase has begun, which it may do in the launch
  /// frame or, if the chaser ran before the launcher in it, in the next.
  bool LaunchHeld() {
    object("Launcher").GetComponent<LaunchControls>()->launch = true;
    Frame();
    if (!chase().go) Frame();
    return chase().go;
  }
};

TEST_F(ChaseTest, TheLastLaunchStartsASlowMotionChaseOfTheFirstPickThatEndsAtAnEnemyOrABlock) {
  struct Case {
    const char* wall;
    bool stops;
  };
  for (const Case c : {Case{"Enemy", true}, Case{"Blocks", true}, Case{"Prop", false}, Case{"", false}}) {
    SCOPED_TRACE(c.wall);
    StartChase(c.wall);
    Tap("A");
    EXPECT_EQ(chase().target.Get(), &object("A"));
    EXPECT_FALSE(LaunchHeld()) << "A is not the last projectile";
    Frames(20);
    EXPECT_FALSE(chase().go);
    EXPECT_EQ(level().viewNum, CameraStage::Launched);
    EXPECT_EQ(level().timeControl, TimeControl::Normal);

    Tap("B");
    EXPECT_EQ(chase().target.Get(), &object("A"));
    ASSERT_TRUE(LaunchHeld());
    EXPECT_EQ(level().viewNum, CameraStage::LastShot);

    // Slow motion for as long as the chase goes on, the chaser covering three times the frame's
    // game time of the way to A each frame; it passes B and A (other tags) on its way.
    int frames = 0;
    int normalFrames = 0;
    int offCourseFrames = 0;
    for (; chase().go && frames < 1500; ++frames) {
      Vector3 from = PositionOf("Chaser");
      Frame();
      normalFrames += level().timeControl != TimeControl::LastShotSlowMotion || timeScale() != 0.5f;
      float share = 3 * engine().GetTime().DeltaTime();
      Vector3 expected = chase().go ? Vector3::Lerp(from, PositionOf("A"), share) : from;
      offCourseFrames += Vector3::Distance(PositionOf("Chaser"), expected) > 1e-3f;
    }
    EXPECT_EQ(normalFrames, 0);
    EXPECT_EQ(offCourseFrames, 0);
    Vector3 chaser = PositionOf("Chaser");
    EXPECT_GT(chaser.z, 10) << "it followed A down the line, not B";
    if (!c.stops) {
      // A's own timers ended the shot and brought back the picking stage, in slow motion still;
      // with an enemy standing, the level is lost.
      EXPECT_TRUE(chase().go);
      EXPECT_TRUE(shot("A").done);
      EXPECT_EQ(level().viewNum, CameraStage::Picking);
      EXPECT_EQ(level().timeControl, TimeControl::LastShotSlowMotion);
      EXPECT_TRUE(level().gameOver);
      EXPECT_LT(Vector3::Distance(chaser, PositionOf("A")), 2.5f);
      continue;
    }
    ASSERT_FALSE(chase().go);
    EXPECT_GE(chaser.z + 1.5f, 19.5f - 0.1f) << "stopped on touching the wall";

    // Held where it stopped, in slow motion, for 1.25 s of real time; then picking in normal time.
    int holdFrames = 0;
    for (; level().timeControl == TimeControl::LastShotSlowMotion && holdFrames < 300; ++holdFrames) {
      Frame();
      EXPECT_EQ(PositionOf("Chaser"), chaser);
    }
    EXPECT_GE(holdFrames * kFrame, 1.25 - 1e-6);
    EXPECT_LE(holdFrames * kFrame, 1.25 + 2 * kFrame);
    EXPECT_EQ(level().timeControl, TimeControl::Normal);
    EXPECT_EQ(level().viewNum, CameraStage::Picking);
    Frame();
    EXPECT_EQ(timeScale(), 1.5f);
    // And it keeps the level there.
    level().viewNum = CameraStage::Aiming;
    Frame();
    EXPECT_EQ(level().viewNum, CameraStage::Picking);
  }
}

TEST_F(ChaseTest, PickingAnotherFirstDoesNotChangeTheTarget) {
  StartChase("");
  Tap("A");
  Tap("B");
  ASSERT_EQ(object("Launcher").GetComponent<LaunchControls>()->pickedObj.Get(), &object("B"));
  EXPECT_EQ(chase().target.Get(), &object("A"));
  EXPECT_FALSE(LaunchHeld());
  Frames(30);
  Tap("A");
  ASSERT_TRUE(LaunchHeld());
  EXPECT_TRUE(shot("A").launched);
  EXPECT_EQ(chase().target.Get(), &object("A"));
}

TEST_F(ChaseTest, ADestroyedTargetGivesWayToTheHeldProjectile) {
  StartChase("");
  Tap("A");
  EXPECT_FALSE(LaunchHeld());
  Frames(10);
  world().Destroy(object("A"));
  Frame();
  EXPECT_FALSE(chase().target);
  Tap("B");
  EXPECT_EQ(chase().target.Get(), &object("B"));
  ASSERT_TRUE(LaunchHeld());
  Frames(600);
  EXPECT_LT(Vector3::Distance(PositionOf("Chaser"), PositionOf("B")), 0.05f);
}

// A rig whose parent is moved and turned, easing toward an anchor that rides on a chaser at the root.
const std::string kTurnedRigScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Chaser", "position": [0, 1, 0], "children": [
     {"name": "Anchor", "position": [0, 5, -11], "rotation": [18, 0, 0],
      "components": [{"type": "CamFollowSpeed", "fields": {"speed": 3}}]}]},
  {"name": "Setup", "position": [5, 0, 10], "rotation": [0, 90, 0], "children": [
     {"name": "Rig", "components": [{"type": "CameraControl", "fields": {"lastShot": {"object": "Chaser/Anchor"}}}]}]}
]})";

// The game's own camera rig, whose last-shot anchor rides on its chaser.
const std::string kGameRigScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"template": "templates/camera-rig.json"}
]})";

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ChaseTest, InTheLastShotStageTheRigEasesTowardTheAnchorRidingOnTheChaser) {
  struct Case {
    const char* name;
    const std::string& scene;
    const char* rig;
    const char* chaser;
    const char* anchor;
    float speed;
  };
  const Case cases[] = {
      {"turned rig", kTurnedRigScene, "Setup/Rig", "Chaser", "Chaser/Anchor", 3},
      {"the game's rig", kGameRigScene, "Camera Setup/Camera Rig", "Camera Setup/Last Shot Chaser",
       "Camera Setup/Last Shot Chaser/Cam Last Shot", 2},
  };
  CopyGameTemplates();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScenes({c.scene});
    Start();
    Frame();
    level().viewNum = CameraStage::LastShot;
    Transform& rig = object(c.rig).GetTransform();
    Transform& chaser = object(c.chaser).GetTransform();
    const Transform& anchor = object(c.anchor).GetTransform();
    // The chase carries the chaser forward and sideways; each frame the rig covers its share of
    // the way to where the anchor now is, in world terms.
    for (int i = 0; i < 120; ++i) {
      chaser.SetPosition({3 * std::sin(i * 0.05f), 1 + i * 0.02f, i * 0.1f});
      Vector3 from = rig.Position();
      Quaternion turnedFrom = rig.Rotation();
      Frame();
      float t = engine().GetTime().DeltaTime() * c.speed;
      ExpectNear(rig.Position(), Vector3::Lerp(from, anchor.Position(), t), 1e-3f);
      EXPECT_LT(Quaternion::Angle(rig.Rotation(), Quaternion::Lerp(turnedFrom, anchor.Rotation(), t)), 0.05f);
    }
    Frames(300);
    ExpectNear(rig.Position(), anchor.Position(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(rig.Rotation(), anchor.Rotation()), 0.05f);
  }
}

}  // namespace
}  // namespace rubble::testing
