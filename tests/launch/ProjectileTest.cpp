/*
 * Checks when a launched projectile's shot ends and what its impacts set off. The scene starts
 * with a ball already picked and launched, so no launcher is involved; tests of the shot's end
 * overwrite its velocity before each frame and time the wait for its done flag, while impact tests
 * pass hand-made contacts straight to the handler and read back haptics and new objects. Time runs
 * at scale 1, which makes real and game seconds equal.
 */
#include "launch/ProjectileControls.h"

#include <gtest/gtest.h>

#include "launch/LaunchControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A ground, a level manager and a launched ball (dynamic, picked, launched) with a burst template.
const std::string kBallScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]},
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]},
  {"name": "Ball", "tag": "Projectile", "position": [0, 0.5, 0], "components": [
     {"type": "Rigidbody", "fields": {"collisionDetectionMode": 1}},
     {"type": "SphereCollider"},
     {"type": "ProjectileControls", "fields": {"picked": true, "launched": true,
                                               "particle": {"template": "templates/burst.json"}}}]}
]})";

class ProjectileTest : public SceneFixture {
 protected:
  void SetUp() override {
    // The burst template is written before the start, because the ball's particle field refers to
    // it.
    WriteContent("templates/burst.json", R"({"name": "Burst", "components": [{"type": "ParticleBurst"}]})");
    WriteScenes({kBallScene});
    Start();
    // The scene's time mode 3 leaves the scale alone, so the 1 set here stays in force.
    engine().GetTime().SetTimeScale(1);
    Step();
    level().viewNum = CameraStage::Launched;
  }
  LevelManager& level() { return *LevelManager::instance; }
  GameObject& ball() { return *world().Find("Ball"); }
  ProjectileControls& controls() { return *ball().GetComponent<ProjectileControls>(); }
  Rigidbody& body() { return *ball().GetComponent<Rigidbody>(); }
  /// Game seconds until the shot ends, driving the ball with `drive` each frame.
  template <class Fn>
  double SecondsUntilDone(Fn drive, double limit = 10) {
    // Adds up whole frames, driving the ball before each so that physics cannot slow it between
    // checks. A shot that never ends returns at about the limit of 10, which fails the callers'
    // comparisons.
    double t = 0;
    while (!controls().done && t < limit) {
      drive();
      Step(1, kFrame);
      t += kFrame;
    }
    return t;
  }
};

TEST_F(ProjectileTest, TheShotEndsAtRestOutOfTheHeightBandOrAfterFourSeconds) {
  struct Case {
    const char* name;
    Vector3 velocity;  // kept each frame; y = -1 means: let it fall from high above
    Vector3 start;
    double seconds;
  };
  // Slow shots end after 1.2 s and fast ones after 4 s. The fast ball starts at z = -80 and covers
  // 48 units in that time, so it is still over the ground. The last row moves at 30, so its 1.2 s
  // must come from the height and not from slowness.
  const Case cases[] = {
      {"lying still", {0, 0, 0}, {0, 0.5f, 0}, 1.2},
      {"rolling slowly", {0.3f, 0, 0}, {0, 0.5f, 0}, 1.2},
      {"bouncing fast", {0, 0, 12}, {0, 0.5f, -80}, 4},
      {"below the play height", {0, -30, 0}, {0, -12, 0}, 1.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the scene afresh for each row, as the timers and the done flag would otherwise carry
    // over.
    SetUp();
    ball().GetTransform().SetPosition(c.start);
    double t = SecondsUntilDone([&] { body().SetVelocity(c.velocity); });
    EXPECT_NEAR(t, c.seconds, 2.5 * kFrame);
    EXPECT_FALSE(controls().picked);
    EXPECT_EQ(level().viewNum, CameraStage::Picking);
  }
}

TEST_F(ProjectileTest, SlowMomentsAddUp) {
  // 0.8 s slow, 1 s fast, then slow again: the shot ends 0.4 s into the second slow spell.
  double t = SecondsUntilDone([&] {
    double now = engine().GetTime().GameTime();
    // SetUp has already run one frame of game time, hence the added kFrame. The slow spells of 0.8
    // s and 0.4 s make up the 1.2 s, and the fast second between them brings the end to 2.2 s.
    bool fast = now > 0.8 + kFrame && now < 1.8 + kFrame;
    body().SetVelocity(fast ? Vector3{0, 0, 10} : Vector3{});
  });
  EXPECT_NEAR(t, 2.2, 3 * kFrame);
}

TEST_F(ProjectileTest, HardImpactsGiveBurstsAtMostEveryHalfSecondAndHaptics) {
  struct Hit {
    double at;
    float speed;
  };
  // Speeds 20 and 30 at these game times: bursts only for hits above 25, at least 0.5 s apart.
  const Hit hits[] = {{0.1, 30}, {0.4, 30}, {0.7, 20}, {1.0, 30}};
  // Each hit gives a light impact, and those at 30 a medium one as well: two, two, one and two
  // entries. The hit at 0.4 still gives both, so the burst cooldown does not hold back haptics.
  std::vector<HapticKind> expected = {HapticKind::LightImpact,  HapticKind::MediumImpact, HapticKind::LightImpact,
                                      HapticKind::MediumImpact, HapticKind::LightImpact,  HapticKind::LightImpact,
                                      HapticKind::MediumImpact};
  Contact contact;
  contact.contacts.push_back({{0, 0, 0}, {0, 1, 0}});
  size_t next = 0;
  int bursts = 0;
  for (double t = 0; t < 1.2; t += kFrame) {
    if (next < std::size(hits) && engine().GetTime().GameTime() >= hits[next].at) {
      contact.relativeVelocity = {0, hits[next].speed, 0};
      // Counted right around the call, so a burst shows as a new object whatever happens to
      // earlier ones between frames.
      size_t before = world().ObjectCount();
      controls().OnContactBegin(contact);
      bursts += world().ObjectCount() > before ? 1 : 0;
      ++next;
    }
    Step(1, kFrame);
  }
  EXPECT_EQ(bursts, 2);  // at 0.1 and at 1.0; the one at 0.4 fell in the cooldown
  EXPECT_EQ(engine().GetHaptics().Played(), expected);
}

TEST_F(ProjectileTest, ExactThresholdsGiveNothingMore) {
  Contact contact;
  // Both limits are strict: 15 gives nothing, and 25 gives the light impact but not the medium
  // one. The velocity lies along x here, so the direction of the hit does not matter.
  for (float speed : {15.0f, 25.0f}) {
    contact.relativeVelocity = {speed, 0, 0};
    controls().OnContactBegin(contact);
  }
  EXPECT_EQ(engine().GetHaptics().Played(), std::vector<HapticKind>{HapticKind::LightImpact});
}

}  // namespace
}  // namespace rubble::testing
