#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "launch/ProjectileControls.h"
#include "launch/abilities/AddGravity.h"
#include "launch/abilities/MoveMighty.h"
#include "launch/abilities/SpecialControl.h"
#include "launch/camera/CameraShake.h"
#include "level/LevelManager.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStepFrame = 0.02;  // one physics step per frame at the default step and scale 1

std::string Num(float value) {
  return std::to_string(value);
}

std::string Vec(Vector3 v) {
  return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]";
}

/// Counts the physics steps its object has seen and records the contacts it began.
class StepProbe : public Component {
 public:
  static constexpr std::string_view TypeName = "StepProbe";
  struct Touch {
    std::string other;
    float speed = 0;
  };
  void OnPhysicsStep() { ++steps; }
  void OnContactBegin(const Contact& contact) {
    contacts.push_back({contact.gameObject->Name(), contact.relativeVelocity.Magnitude()});
  }
  int steps = 0;
  std::vector<Touch> contacts;
};

int CountOf(const std::vector<HapticKind>& played, HapticKind kind) {
  return static_cast<int>(std::count(played.begin(), played.end(), kind));
}

class AbilityFixture : public SceneFixture {
 protected:
  AbilityFixture() { AddType<StepProbe>(); }
  LevelManager& level() { return *LevelManager::instance; }
  float dt() { return engine().GetTime().DeltaTime(); }
  /// Runs frames until `done` holds; false if it still does not after `limit` frames.
  template <class Fn>
  bool RunUntil(Fn done, int limit, double seconds = kFrame) {
    for (int i = 0; i < limit && !done(); ++i)
      Step(1, seconds);
    return done();
  }
};

// A special projectile already launched and lying on the ground under a moved parent, so that its
// world position differs from its local one; a turned "RotateWorld"; the camera's shaking pivot.
std::string DropScene(int timeControl, float worldYaw) {
  return R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": )" +
         std::to_string(timeControl) + R"(}}]},
  {"name": "Bystander", "tag": "Enemy"},
  {"name": "RotateWorld", "rotation": [0, )" +
         Num(worldYaw) + R"(, 0]},
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]},
  {"name": "CameraShake", "components": [{"type": "CameraShake"}]},
  {"name": "Launched Objects", "position": [4, 0, -6], "children": [
    {"name": "Ball", "tag": "Projectile", "position": [1, 0.5, 2], "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider"},
      {"type": "ProjectileControls", "fields": {"picked": true, "launched": true}},
      {"type": "ProjectileSpecial", "fields": {"obj": {"template": "templates/drop.json"}}}]}]}
]})";
}

class FollowUpDropTest : public AbilityFixture {
 protected:
  void StartDrop(int timeControl, float worldYaw) {
    WriteContent("templates/drop.json", R"({"name": "Drop", "tag": "Heavy", "components": [
      {"type": "Rigidbody", "fields": {"mass": 30, "collisionDetectionMode": 1}}, {"type": "BoxCollider"},
      {"type": "SpecialControl"}, {"type": "StepProbe"}]})");
    WriteScenes({DropScene(timeControl, worldYaw)});
    Start();
  }
  GameObject& ball() { return *world().Find("Launched Objects/Ball"); }
  std::vector<GameObject*> Drops() { return world().FindAllWithTag("Heavy"); }
  CameraShake& shake() { return *world().Find("CameraShake")->GetComponent<CameraShake>(); }
  /// Plays until the shot ends and then until the follow-up appears; returns the game seconds
  /// between the two, or a negative number if either never happens.
  double SecondsFromShotEndToDrop() {
    const ProjectileControls& shot = *ball().GetComponent<ProjectileControls>();
    if (!RunUntil([&] { return shot.done; }, 1000)) return -1;
    double endedAt = engine().GetTime().GameTimePrecise();
    if (!RunUntil([&] { return !Drops().empty(); }, 1000)) return -1;
    return engine().GetTime().GameTimePrecise() - endedAt;
  }
};

TEST_F(FollowUpDropTest, AnEndedShotDropsOneFollowUpFromHeightFiftyThreeQuartersOfASecondLater) {
  struct Case {
    int timeControl;  // normal time (scale 1.5) or slow motion (0.5): the delay is game time
    float worldYaw;
  };
  for (const Case c : {Case{0, 30}, Case{1, 200}}) {
    SCOPED_TRACE(c.timeControl);
    StartDrop(c.timeControl, c.worldYaw);
    double delay = SecondsFromShotEndToDrop();
    ASSERT_GT(delay, 0);
    EXPECT_NEAR(delay, 0.75, 1.01 * dt());

    // Seen in the frame it appears, before physics moves it: above the projectile, 2 ahead.
    ASSERT_EQ(Drops().size(), 1u);
    const Transform& drop = Drops().front()->GetTransform();
    Vector3 rest = ball().GetTransform().Position();
    EXPECT_NEAR(rest.x, 5, 0.05f);  // the world position, not the local one
    EXPECT_NEAR(drop.Position().x, rest.x, 1e-4f);
    EXPECT_FLOAT_EQ(drop.Position().y, 50);
    EXPECT_NEAR(drop.Position().z, rest.z + 2, 1e-4f);
    EXPECT_LT(Quaternion::Angle(drop.Rotation(), Quaternion::Euler(0, c.worldYaw + 60, 0)), 0.01f);

    Step(300);
    EXPECT_EQ(Drops().size(), 1u);
  }
}

TEST_F(FollowUpDropTest, TheFollowUpsHardLandingShakesTheCameraByItsSpeedAndPlaysHeavyImpactOnce) {
  StartDrop(0, 0);
  ASSERT_GT(SecondsFromShotEndToDrop(), 0);
  const StepProbe& probe = *Drops().front()->GetComponent<StepProbe>();
  ASSERT_TRUE(RunUntil([&] { return !probe.contacts.empty(); }, 1000));

  // A fall of about 49.5 units: above the hard-landing speed of 25.
  ASSERT_EQ(probe.contacts.front().other, "Ground");
  float speed = probe.contacts.front().speed;
  EXPECT_GT(speed, 25);
  EXPECT_NEAR(shake().shakeAmount, speed * 0.01f, 1e-5f);
  // Set to 0.3 s in this frame's physics step; the shake has since counted one frame down.
  EXPECT_NEAR(shake().shakeDuration + dt(), 0.3f, 1e-5f);
  Step();
  EXPECT_GT(Vector3::Distance(shake().GetTransform().LocalPosition(), Vector3::Zero()), 0);
  EXPECT_EQ(CountOf(engine().GetHaptics().Played(), HapticKind::HeavyImpact), 1);

  // It settles (and may bump again); nothing more is felt and the shake is over.
  Step(300);
  EXPECT_EQ(CountOf(engine().GetHaptics().Played(), HapticKind::HeavyImpact), 1);
  EXPECT_EQ(shake().shakeDuration, 0);
  EXPECT_EQ(shake().GetTransform().LocalPosition(), Vector3::Zero());
}

TEST_F(FollowUpDropTest, OnlyTheFirstContactAboveTwentyFiveCounts) {
  StartDrop(0, 0);
  Step();
  struct Case {
    const char* name;
    std::vector<Vector3> impacts;  // relative velocities of the contacts, in order
    std::optional<float> amount;   // the shake it leaves, if any
  };
  const Case cases[] = {
      {"soft, then exactly 25", {{0, -12, 0}, {15, 0, -20}}, std::nullopt},
      {"hard after soft", {{15, 0, -20}, {0, 30, 0}}, 0.3f},
      {"a second, harder one", {{24, 0, -32}, {0, -90, 0}}, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& lander = world().CreateObject(c.name).AddComponent<SpecialControl>();
    shake().shakeDuration = 0;
    shake().shakeAmount = 0.7f;
    int heavyBefore = CountOf(engine().GetHaptics().Played(), HapticKind::HeavyImpact);
    for (Vector3 impact : c.impacts) {
      Contact contact;
      contact.relativeVelocity = impact;
      lander.OnContactBegin(contact);
    }
    int heavy = CountOf(engine().GetHaptics().Played(), HapticKind::HeavyImpact) - heavyBefore;
    EXPECT_EQ(heavy, c.amount ? 1 : 0);
    EXPECT_FLOAT_EQ(shake().shakeDuration, c.amount ? 0.3f : 0);
    EXPECT_NEAR(shake().shakeAmount, c.amount.value_or(0.7f), 1e-6f);
  }
}

// A free body high above the ground, with an extra acceleration.
std::string BodyScene(float mass, bool useGravity, Vector3 grav) {
  return R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]},
  {"name": "Body", "position": [0, 100, 0], "components": [
    {"type": "Rigidbody", "fields": {"mass": )" +
         Num(mass) + R"(, "useGravity": )" + (useGravity ? "true" : "false") + R"(}},
    {"type": "SphereCollider"}, {"type": "StepProbe"},
    {"type": "AddGravity", "fields": {"grav": )" +
         Vec(grav) + R"(}}]}
]})";
}

TEST_F(AbilityFixture, AddGravityGivesTheSameExtraAccelerationToAnyMass) {
  struct Case {
    float mass;
    bool useGravity;
    Vector3 grav;
  };
  const Case cases[] = {
      {1, true, {0, -20, 0}},
      {30, false, {3, 0, -4}},
      {0.5f, true, {0, 9.81f, 0}},  // cancels the world's gravity: the body hovers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    WriteScenes({BodyScene(c.mass, c.useGravity, c.grav)});
    Start();
    engine().GetTime().SetTimeScale(1);
    Step(50, kStepFrame);
    GameObject& body = *world().Find("Body");
    float seconds = body.GetComponent<StepProbe>()->steps * engine().GetTime().FixedDeltaTime();
    ASSERT_GT(seconds, 0.9f);
    Vector3 gravity = c.useGravity ? engine().GetPhysics().Gravity() : Vector3::Zero();
    Vector3 expected = (gravity + c.grav) * seconds;
    Vector3 velocity = body.GetComponent<Rigidbody>()->Velocity();
    EXPECT_NEAR(velocity.x, expected.x, 1e-3f);
    EXPECT_NEAR(velocity.y, expected.y, 1e-3f);
    EXPECT_NEAR(velocity.z, expected.z, 1e-3f);
  }
}

// The flyer over a floor with the given tag, in time mode 3 so that the test sets the clock.
std::string FlyerScene(const std::string& floorTag, float height, float yaw, float spd) {
  return R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]},
  {"name": "Floor", "tag": ")" +
         floorTag + R"(", "position": [0, -0.5, 0], "scale": [400, 1, 400], "components": [{"type": "BoxCollider"}]},
  {"name": "Flyer", "position": [0, )" +
         Num(height) + R"(, 0], "rotation": [0, )" + Num(yaw) + R"(, 0], "components": [
    {"type": "Rigidbody", "fields": {"mass": 2, "constraints": 112, "collisionDetectionMode": 1}},
    {"type": "BoxCollider", "fields": {"size": [1.6, 0.4, 1]}}, {"type": "StepProbe"},
    {"type": "MoveMighty", "fields": {"spd": )" +
         Num(spd) + R"(}}]}
]})";
}

class FlyerTest : public AbilityFixture {
 protected:
  static constexpr float kMass = 2;

  /// Frames are as long in real time as one physics step is in game time at `timeScale`.
  void StartFlyer(const std::string& floorTag, float height, float yaw = 0, float spd = 5, float timeScale = 1) {
    WriteScenes({FlyerScene(floorTag, height, yaw, spd)});
    Start();
    engine().GetTime().SetTimeScale(timeScale);
    frameSeconds_ = kStepFrame / timeScale;
  }
  GameObject& flyer() { return *world().Find("Flyer"); }
  MoveMighty& mighty() { return *flyer().GetComponent<MoveMighty>(); }
  Rigidbody& body() { return *flyer().GetComponent<Rigidbody>(); }
  Vector3 position() { return flyer().GetTransform().Position(); }
  float gravity() { return engine().GetPhysics().Gravity().y; }
  void Frame(const std::vector<TouchReport>& touches = {}) { engine().RunFrame(frameSeconds_, touches); }
  void Frames(int count) { Step(count, frameSeconds_); }
  template <class Fn>
  bool FramesUntil(Fn done, int limit) {
    return RunUntil(done, limit, frameSeconds_);
  }
  /// The flyer's vertical acceleration over the next frame, which holds exactly one physics step.
  float VerticalAcceleration(const std::vector<TouchReport>& touches = {}) {
    float before = body().Velocity().y;
    int steps = flyer().GetComponent<StepProbe>()->steps;
    Frame(touches);
    EXPECT_EQ(flyer().GetComponent<StepProbe>()->steps - steps, 1);
    return (body().Velocity().y - before) / engine().GetTime().FixedDeltaTime();
  }

 private:
  double frameSeconds_ = kStepFrame;
};

TEST_F(FlyerTest, LiftStartsAtFiftyAndFallsByTwoPerSecondOfFlightWhileAFingerIsDown) {
  const TouchReport press{0, TouchPhase::Began, {500, 800}};
  // Seconds of flight are game time, whatever the time scale.
  for (float timeScale : {1.0f, 0.5f}) {
    SCOPED_TRACE(timeScale);
    StartFlyer("Ground", 10, 0, 5, timeScale);
    // A finger that is down and not reported stays down.
    EXPECT_NEAR(VerticalAcceleration({press}), 50 / kMass + gravity(), 0.05f);
    EXPECT_FALSE(mighty().drop);
    for (double flight : {4.0, 12.0}) {
      while (engine().GetTime().GameTimePrecise() < flight - 1e-6)
        Frame();
      EXPECT_NEAR(VerticalAcceleration(), (50 - 2 * flight) / kMass + gravity(), 0.05f) << "after " << flight << " s";
    }
  }

  // Lifting the finger: the frame it ends and the step after still lift; then it only falls.
  Frame({{0, TouchPhase::Ended, {500, 800}}});
  Frame();
  EXPECT_TRUE(mighty().drop);
  EXPECT_NEAR(VerticalAcceleration(), gravity(), 1e-3f);
  // Pressing again: lift returns from the step after the one that saw the finger.
  EXPECT_NEAR(VerticalAcceleration({press}), gravity(), 1e-3f);
  EXPECT_FALSE(mighty().drop);
  float flight = engine().GetTime().GameTime();
  EXPECT_NEAR(VerticalAcceleration(), (50 - 2 * flight) / kMass + gravity(), 0.05f);
}

TEST_F(FlyerTest, AFailedLevelStopsTheFlyerPushesItDownAndFreesIt) {
  StartFlyer("Ground", 10);
  Frame({{0, TouchPhase::Began, {500, 800}}});
  Frames(20);
  ASSERT_GT(body().Velocity().z, 4.9f);
  level().levelFailed = true;
  // The finger is still down, but there is no more lift: only the push and gravity.
  EXPECT_NEAR(VerticalAcceleration(), -10 / kMass + gravity(), 1e-3f);
  EXPECT_EQ(mighty().spd, 0);
  EXPECT_EQ(body().constraints, RigidbodyConstraints::None);
  EXPECT_NEAR(body().Velocity().x, 0, 1e-4f);
  EXPECT_NEAR(body().Velocity().z, 0, 1e-4f);
}

TEST_F(FlyerTest, OnlyTheGroundCountsAsGround) {
  struct Case {
    const char* floorTag;
    bool onGround;
  };
  for (const Case c : {Case{"Prop", false}, Case{"Ground", true}}) {
    SCOPED_TRACE(c.floorTag);
    StartFlyer(c.floorTag, 1.5f, 0, 5, 0.5f);
    Frames(90);
    ASSERT_LT(position().y, 0.3f);  // lying on the floor, finger up
    EXPECT_EQ(mighty().onGround, c.onGround);
    // Lift drains only while airborne, and a touch on anything but the ground is airborne.
    EXPECT_NEAR(mighty().airDrop, c.onGround ? 0 : 2 * engine().GetTime().GameTime(), 0.05f);
  }

  // On the ground a finger gives no lift: it stays down.
  Frame({{0, TouchPhase::Began, {500, 800}}});
  Frames(30);
  EXPECT_TRUE(mighty().onGround);
  EXPECT_LT(position().y, 0.3f);
  Frame({{0, TouchPhase::Ended, {500, 800}}});

  // Bounced off the ground (the last case), it is airborne again until it lands.
  body().SetVelocity({0, 6, 0});
  ASSERT_TRUE(FramesUntil([&] { return !mighty().onGround; }, 10));
  ASSERT_TRUE(FramesUntil([&] { return mighty().airDrop > 0.5f; }, 60));
  EXPECT_GT(position().y, 0.5f);
  EXPECT_TRUE(FramesUntil([&] { return mighty().onGround; }, 120));
}

TEST_F(FlyerTest, ItMovesAlongItsForwardAxisAtItsSpeedAndKeepsFalling) {
  struct Case {
    float yaw;
    float spd;
    Vector3 velocity;  // horizontal part
  };
  const Case cases[] = {{0, 5, {0, 0, 5}}, {90, 12, {12, 0, 0}}, {225, 4, {-2.828427f, 0, -2.828427f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    StartFlyer("Ground", 50, c.yaw, c.spd);
    Frames(5);
    for (int i = 0; i < 5; ++i) {
      float vy = body().Velocity().y;
      Frame();
      Vector3 v = body().Velocity();
      EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
      EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
      EXPECT_NEAR(v.y, vy + gravity() * engine().GetTime().FixedDeltaTime(), 1e-3f);
    }
  }
}

TEST_F(FlyerTest, HorizontalDragsSlideItSidewaysAHundredthOfAUnitPerPixel) {
  struct Move {
    int finger;
    Vector2 by;
    TouchPhase phase = TouchPhase::Moved;
  };
  struct Case {
    const char* name;
    std::vector<Move> moves;
    float slide;
  };
  const Case cases[] = {
      {"right", {{0, {60, 0}}}, 0.6f},
      {"left and up", {{0, {-25, 100}}}, -0.25f},
      {"two fingers", {{0, {60, 0}}, {1, {-30, 40}}}, 0.3f},
      {"held still", {}, 0},
      {"lifted where it moved to", {{0, {60, 0}, TouchPhase::Ended}}, 0},
  };
  const Vector2 downAt[] = {{500, 800}, {300, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFlyer("Ground", 50);
    Frame({{0, TouchPhase::Began, downAt[0]}, {1, TouchPhase::Began, downAt[1]}});
    float x = position().x;
    std::vector<TouchReport> moved;
    for (const Move& m : c.moves)
      moved.push_back({m.finger, m.phase, downAt[m.finger] + m.by});
    Frame(moved);
    EXPECT_NEAR(position().x, x + c.slide, 1e-4f);
    // Fingers held still do not slide it further.
    Frame();
    EXPECT_NEAR(position().x, x + c.slide, 1e-4f);
  }
}

}  // namespace
}  // namespace rubble::testing
