/*
 * Follows the shipped enemy from standing through the knock-out to its dead colours, and tests the
 * idles, breathing, emojis and scenery hiding that go with it. SetUp starts one standard scene for
 * each test; tests that loop over cases call it again for a fresh enemy, and some start a scene of
 * their own in its place. A hard contact or a long push makes StartRagdoll free the limbs,
 * BadGuyControl then counts the enemy as dead, and ColorChange fades it. These stages happen in
 * frames, so a test must step after a hit before it looks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "level/Value.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "support/SceneFixture.h"
#include "targets/enemies/BadGuyAnimation.h"
#include "targets/enemies/BadGuyControl.h"
#include "targets/enemies/Breath.h"
#include "targets/enemies/ColorChange.h"
#include "targets/enemies/Emojis.h"
#include "targets/enemies/HideBehindScenery.h"
#include "targets/enemies/HideRenderer.h"
#include "targets/enemies/StartRagdoll.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// A behaviour of the game's own kind that has nothing to do with enemies.
class Probe : public Component {
 public:
  static constexpr std::string_view TypeName = "Probe";
};

/// A fade of the game's own that builds on ColorChange, so it must survive the ragdoll switch.
class TintFade : public ColorChange {
 public:
  static constexpr std::string_view TypeName = "TintFade";
};

// The shipped enemy standing on a floor, with a level manager that leaves the time scale alone,
// a scene-wide emoji component, a test behaviour and a derived fade on the enemy's root.
// `enemyExtra` adds members to the enemy's entry.
std::string EnemyScene(const std::string& enemyExtra = "") {
  // `enemyExtra` must end in a comma, since "components" follows it. The test of the emoji draws
  // cuts the Reactions entry out by searching for its exact text, line break and indentation
  // included, so a change of layout here has to be made there too.
  return R"({"objects": [
    {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]},
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]},
    {"template": "templates/enemies/enemy.json", "name": "Enemy", "position": [0, 1, 0], )" +
         enemyExtra + R"(
     "components": [{"type": "Probe"}, {"type": "TintFade"}]},
    {"name": "Reactions", "components": [{"type": "Emojis", "fields": {"emo": [{"template": "templates/pop.json"}]}}]}
  ]})";
}

class EnemiesTest : public SceneFixture {
 protected:
  // The types must be known before SetUp loads a scene that names them, so they are added in the
  // constructor, which runs first.
  EnemiesTest() {
    AddType<Probe>();
    AddType<TintFade>();
  }

  /// Loads `scene`, with the game's enemy and emoji templates beside it.
  void StartScene(const std::string& scene) {
    CopyGameTemplates();
    WriteContent("templates/pop.json", R"({"name": "Pop", "tag": "Pop", "components": [{"type": "MeshRenderer"}]})");
    WriteScenes({scene});
    Start();
    // Set after Start so that a second given to Step is a second of game time. The timings below
    // depend on it.
    engine().GetTime().SetTimeScale(1);
  }
  void SetUp() override { StartScene(EnemyScene()); }

  LevelManager& level() { return *LevelManager::instance; }
  GameObject& enemy() { return *world().Find("Enemy"); }
  GameObject& part(const std::string& path) { return *world().Find("Enemy/" + path); }
  StartRagdoll& ragdoll() { return *enemy().GetComponent<StartRagdoll>(); }
  BadGuyControl& control() { return *enemy().GetComponent<BadGuyControl>(); }
  Animator& animator() { return *part("Model").GetComponent<Animator>(); }
  BadGuyAnimation& idle() { return *part("Model").GetComponent<BadGuyAnimation>(); }
  int softImpacts() {
    // Counts one kind only, so other haptics of the level do not disturb the tests.
    const auto& played = engine().GetHaptics().Played();
    return static_cast<int>(std::count(played.begin(), played.end(), HapticKind::SoftImpact));
  }
  // Goes to the handler on the root without any collision, so the speed is exact. The switch
  // itself is looked at only after a step.
  void Hit(float speed) {
    Contact contact;
    contact.relativeVelocity = {0, 0, speed};
    ragdoll().OnContactBegin(contact);
  }
  /// The limbs: every body below the root.
  std::vector<Rigidbody*> limbs() {
    std::vector<Rigidbody*> found = enemy().GetComponentsInChildren<Rigidbody>();
    // The search begins with the enemy itself, so the first entry is the root's own body. If the
    // root had none, this would drop a limb instead.
    found.erase(found.begin());
    return found;
  }
};

TEST_F(EnemiesTest, TheShippedEnemyStandsAsOneBodyAndKeepsStanding) {
  Step(180, kFrame);
  EXPECT_TRUE(enemy().CompareTag("Enemy"));
  EXPECT_FALSE(ragdoll().ragdoll);
  EXPECT_FALSE(enemy().GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(enemy().GetComponent<CapsuleCollider>()->Enabled());
  EXPECT_TRUE(animator().Enabled());
  EXPECT_EQ(enemy().GetComponent<Value>()->value, 1000);
  EXPECT_EQ(level().badguys, 1);
  ASSERT_EQ(limbs().size(), 6u);
  for (Rigidbody* limb : limbs()) {
    SCOPED_TRACE(limb->Owner().Name());
    // While the enemy stands, the root's body and capsule do the physics. The limbs follow the
    // animation as kinematic bodies without working colliders, so they cannot push against the
    // root.
    EXPECT_TRUE(limb->isKinematic);
    Collider* collider = limb->Owner().GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->Enabled());
    // Body is the hub: the other five limbs are joined to it, and it needs no joint itself.
    if (limb->Owner().Name() != "Body") {
      ASSERT_NE(limb->Owner().GetComponent<CharacterJoint>(), nullptr);
      EXPECT_EQ(limb->Owner().GetComponent<CharacterJoint>()->connectedBody.Get(),
                part("Model/Body").GetComponent<Rigidbody>());
    }
  }
  std::set<std::string> triggers;
  for (const AnimationMotion& m : animator().motions)
    triggers.insert(m.trigger);
  // These are the names that the idles ask for in the tests below. A motion missing here would
  // leave an idle that is requested but never seen.
  EXPECT_EQ(triggers, (std::set<std::string>{"Trig1", "Trig2", "Trig3", "Trig4"}));
  EXPECT_NE(part("Model/Head/Mesh").GetComponent<Breath>(), nullptr);
}

TEST_F(EnemiesTest, OnlyAContactAboveFiveKnocksOutAndTheHapticPlaysOnce) {
  struct Case {
    float speed;
    bool knocksOut;
  };
  // The limit is exclusive, so 5 itself leaves the enemy standing.
  for (Case c : {Case{4.9f, false}, Case{5.0f, false}, Case{5.01f, true}, Case{30, true}}) {
    SCOPED_TRACE(c.speed);
    SetUp();
    Step(1, kFrame);
    // Three contacts in separate frames: the later ones reach an enemy that is already down and
    // must not play the haptic again.
    for (int n = 0; n < 3; ++n) {
      Hit(c.speed);
      Step(1, kFrame);
    }
    EXPECT_EQ(ragdoll().ragdoll, c.knocksOut);
    EXPECT_EQ(ragdoll().done, c.knocksOut);
    EXPECT_EQ(softImpacts(), c.knocksOut ? 1 : 0);
    EXPECT_EQ(enemy().Tag(), c.knocksOut ? "Untagged" : "Enemy");
  }
}

TEST_F(EnemiesTest, ARealBallKnocksOutOnlyWhenItHitsHard) {
  for (float speed : {3.0f, 15.0f}) {
    SCOPED_TRACE(speed);
    SetUp();
    Step(10, kFrame);
    GameObject& ball = world().CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 1.2f, -4});
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.mass = 0.2f;
    // Without gravity the ball flies level and arrives at the speed it was given. From z = -4 the
    // slow one needs at most 4 / 3 = 1.33 seconds, which fits into the 120 frames.
    body.useGravity = false;
    body.SetVelocity({0, 0, speed});
    Step(120, kFrame);
    EXPECT_EQ(ragdoll().done, speed > 5);
    EXPECT_EQ(softImpacts(), speed > 5 ? 1 : 0);
  }
}

TEST_F(EnemiesTest, APushOfMoreThanThreeUnitsKnocksOut) {
  for (float distance : {2.9f, 3.1f}) {
    SCOPED_TRACE(distance);
    SetUp();
    Step(30, kFrame);
    Vector3 start = enemy().GetTransform().Position();
    // Spreads the move over 60 frames, about 0.05 units in each, with no contact at all. What
    // counts is the distance from the starting place, not the speed of the move.
    for (int n = 1; n <= 60; ++n) {
      enemy().GetTransform().SetPosition(start + Vector3{distance * static_cast<float>(n) / 60, 0, 0});
      Step(1, kFrame);
    }
    Step(5, kFrame);
    EXPECT_EQ(ragdoll().done, distance > 3);
    // The haptic belongs to contacts, so an enemy knocked out by being moved stays silent.
    EXPECT_EQ(softImpacts(), 0);
  }
}

TEST_F(EnemiesTest, TheRagdollSwitchFreesTheLimbsAndStopsTheRest) {
  Step(30, kFrame);
  Vector3 rootBefore = enemy().GetTransform().Position();
  float headBefore = part("Model/Head").GetTransform().Position().y;
  Hit(10);
  Step(1, kFrame);
  ASSERT_TRUE(ragdoll().done);

  EXPECT_TRUE(enemy().GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(enemy().GetComponent<CapsuleCollider>()->Enabled());
  for (Rigidbody* limb : limbs()) {
    SCOPED_TRACE(limb->Owner().Name());
    EXPECT_FALSE(limb->isKinematic);
    EXPECT_TRUE(limb->Owner().GetComponent<Collider>()->Enabled());
  }
  EXPECT_FALSE(animator().Enabled());
  // The game's behaviours on the root stop, except the ones that count and fade the dead.
  EXPECT_FALSE(enemy().GetComponent<Probe>()->Enabled());
  EXPECT_FALSE(enemy().GetComponent<Value>()->Enabled());
  EXPECT_TRUE(enemy().GetComponent<BadGuyControl>()->Enabled());
  EXPECT_TRUE(enemy().GetComponent<TintFade>()->Enabled());
  for (ColorChange* fade : enemy().GetComponents<ColorChange>())
    EXPECT_TRUE(fade->Enabled());

  // The limbs fall in a heap, held together by their joints; the root stays where it stood.
  Step(180, kFrame);
  EXPECT_NEAR(Vector3::Distance(enemy().GetTransform().Position(), rootBefore), 0, 1e-4f);
  EXPECT_LT(part("Model/Head").GetTransform().Position().y, headBefore - 0.5f);
  // The point is carried along by Body wherever it has fallen. A head that stays within 0.15 of it
  // shows that the joint held; a loose one would have rolled off.
  Vector3 neck = part("Model/Body").GetTransform().TransformPoint({0, 0.7f, 0});
  EXPECT_LT(Vector3::Distance(part("Model/Head").GetTransform().Position(), neck), 0.15f);
  for (Rigidbody* limb : limbs())
    EXPECT_LT(Vector3::Distance(limb->GetTransform().Position(), rootBefore), 3) << limb->Owner().Name();
}

TEST_F(EnemiesTest, ADeadEnemyIsCountedOnce) {
  Step(2, kFrame);
  int scoreBefore = level().levelScore;
  Hit(8);
  // Being counted may come a frame after the ragdoll switch, so the loop waits for isDead, but not
  // for more than 5 frames.
  int frames = 0;
  while (!control().isDead && frames < 5) {
    Step(1, kFrame);
    ++frames;
  }
  EXPECT_LE(frames, 2);
  // Ten more seconds in which the enemy lies there dead. A second count would make badguys
  // negative or add its Value of 1000 twice.
  Step(600, kFrame);
  EXPECT_EQ(level().badguys, 0);
  EXPECT_EQ(level().levelScore, scoreBefore + 1000);
  EXPECT_EQ(enemy().Tag(), "Untagged");
  // The level has no projectile, so the win brings no bonus that would hide a second count.
  EXPECT_TRUE(level().levelSuccess);
}

TEST_F(EnemiesTest, TheDeadColoursAreReachedFourAndAHalfSecondsAfterTheCount) {
  MeshRenderer& head = *part("Model/Head/Mesh").GetComponent<MeshRenderer>();
  ColorChange& fade = *enemy().GetComponent<ColorChange>();
  ASSERT_EQ(fade.model.Get(), &head);
  Color standing = head.material.GetColor("_BaseColor");
  Color standingRim = head.material.GetColor("_HColor");
  Step(30, kFrame);
  EXPECT_EQ(head.material.GetColor("_BaseColor"), standing);
  Hit(8);
  while (!control().isDead)
    Step(1, kFrame);
  // Both colours have to arrive, each within a small rounding error in all four channels. The
  // fade's own fields are the target, so new colours in the template do not break the test.
  auto reached = [&] {
    Color c = head.material.GetColor("_BaseColor");
    Color h = head.material.GetColor("_HColor");
    auto near = [](Color a, Color b) {
      return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
             std::abs(a.a - b.a) < 1e-4f;
    };
    return near(c, fade.mainColor) && near(h, fade.highlightColor);
  };
  double elapsed = kFrame;  // the counting frame has already run the fade once
  bool changedEarly = false;
  while (!reached() && elapsed < 10) {
    // The 4.5 seconds are a wait of 0.5 and a fade of 4, which puts the halfway point at 0.5 + 2 =
    // 2.5. One frame is left out before the end of the wait because the clock may be off by that
    // much.
    if (elapsed < 0.5 - kFrame) changedEarly |= !(head.material.GetColor("_BaseColor") == standing);
    if (std::abs(elapsed - 2.5) < kFrame / 2) {
      // Halfway through the fade.
      Color mid = Color::Lerp(standing, fade.mainColor, 0.5f);
      EXPECT_NEAR(head.material.GetColor("_BaseColor").r, mid.r, 0.01f);
      EXPECT_NEAR(head.material.GetColor("_HColor").a, Color::Lerp(standingRim, fade.highlightColor, 0.5f).a, 0.01f);
    }
    Step(1, kFrame);
    elapsed += kFrame;
  }
  EXPECT_FALSE(changedEarly);
  EXPECT_NEAR(elapsed, 4.5, 2 * kFrame);
  // The colours must stay where they are once reached and not run past the target.
  Step(120, kFrame);
  EXPECT_TRUE(reached());
}

TEST_F(EnemiesTest, AChosenIdlePlaysInTheFirstFrame) {
  StartScene(EnemyScene(R"("overrides": [{"path": "Model", "component": "BadGuyAnimation",
                                          "fields": {"startSpecific": 2}}],)"));
  Step(1, kFrame);
  EXPECT_EQ(animator().Requests(), std::vector<std::string>{"trigger Trig2"});
  // The trigger is requested in the first frame; the state it leads to is looked at a frame later.
  Step(1, kFrame);
  EXPECT_EQ(animator().PlayingState(), "Nod");
}

TEST_F(EnemiesTest, WithoutAChosenIdleNothingPlaysUntilTheIdleClockPassesThree) {
  Step(1, kFrame);
  ASSERT_TRUE(animator().Requests().empty());
  float first = idle().timer;
  // The clock runs at 0.1 to 1 times frame time: it passes 3 no sooner than 3 - first seconds on,
  // no later than ten times that.
  double elapsed = 0;
  float before = first;
  // The timer only grows until it passes 3 and is then set back, so the first drop marks the end
  // of a turn. With the slowest rate a turn takes at most 30 seconds, within the limit of 40.
  while (idle().timer >= before && elapsed < 40) {
    EXPECT_TRUE(animator().Requests().empty()) << elapsed;
    before = idle().timer;
    Step(1, kFrame);
    elapsed += kFrame;
  }
  EXPECT_GE(elapsed, (3 - first) - kFrame);
  EXPECT_LE(elapsed, (3 - first) * 10 + kFrame);
  ASSERT_EQ(animator().Requests().size(), 1u);

  // Over many turns of the clock, the four idles and nothing else.
  Step(1000, 0.25);
  std::set<std::string> seen(animator().Requests().begin(), animator().Requests().end());
  EXPECT_EQ(seen, (std::set<std::string>{"trigger Trig1", "trigger Trig2", "trigger Trig3", "trigger Trig4"}));

  // A ragdoll's animator is off: triggers are still heard but nothing plays.
  Hit(10);
  Step(1, kFrame);
  // 50 seconds are enough for the clock to pass 3 even at its slowest, so a trigger does come
  // while the animator is off.
  for (int n = 0; n < 200; ++n) {
    Step(1, 0.25);
    ASSERT_EQ(animator().PlayingState(), "");
  }
}

TEST_F(EnemiesTest, BreathBobsTenEitherWayOverACycleOfTenPi) {
  WriteScenes({R"({"objects": [{"name": "Bob", "position": [1, 2, 3], "components": [{"type": "Breath"}]},
                               {"name": "Deep", "position": [1, 2, 3],
                                "components": [{"type": "Breath", "fields": {"zMov": true}}]}]})"});
  Start();
  engine().GetTime().SetTimeScale(1);
  float lowest = 1e9f, highest = -1e9f;
  const double step = 0.05;
  // A cycle of 31.416 seconds is 628.3 steps, rounded to 628. The missing 0.016 seconds, at no
  // more than 2 units a second, leave the height about 0.03 off, inside the 0.05 allowed below.
  const int frames = static_cast<int>(std::round(10 * std::numbers::pi / step));
  for (int n = 0; n < frames; ++n) {
    Step(1, step);
    Vector3 bob = world().Find("Bob")->GetTransform().LocalPosition();
    Vector3 deep = world().Find("Deep")->GetTransform().LocalPosition();
    lowest = std::min(lowest, bob.y);
    highest = std::max(highest, bob.y);
    ASSERT_FLOAT_EQ(bob.x, 1);
    ASSERT_FLOAT_EQ(bob.z, 3);
    // With zMov the same offset goes to z as to y, so the two must move together.
    ASSERT_NEAR(deep.z - 3, deep.y - 2, 1e-5f);
  }
  EXPECT_NEAR(lowest, 2 - 10, 0.01f);
  EXPECT_NEAR(highest, 2 + 10, 0.01f);
  // A whole cycle brings it back to its start height.
  EXPECT_NEAR(world().Find("Bob")->GetTransform().LocalPosition().y, 2, 0.05f);
}

TEST_F(EnemiesTest, EmojisWaitForThePickingStageThenPopOverAStandingEnemy) {
  Step(60 * 20, kFrame);  // the level start: no emoji, however long
  EXPECT_TRUE(world().FindAllWithTag("Pop").empty());

  level().viewNum = CameraStage::Picking;
  double elapsed = 0;
  // The wait lies between 5 and 10 seconds. The limit of 12 only ends the loop when nothing comes,
  // and the checks below then fail.
  while (world().FindAllWithTag("Pop").empty() && elapsed < 12) {
    Step(1, kFrame);
    elapsed += kFrame;
  }
  EXPECT_GE(elapsed, 5);
  EXPECT_LE(elapsed, 10 + kFrame);
  ASSERT_EQ(world().FindAllWithTag("Pop").size(), 1u);
  GameObject& pop = *world().FindAllWithTag("Pop").front();
  Vector3 expected = enemy().GetTransform().Position() + Vector3{0, 6.5f, 0};
  EXPECT_NEAR(Vector3::Distance(pop.GetTransform().Position(), expected), 0, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(pop.GetTransform().Rotation(), Quaternion::Identity()), 0, 1e-3f);
  EXPECT_EQ(pop.GetTransform().Parent(), nullptr);  // it does not follow the enemy

  // It lives five seconds.
  Ref<GameObject> first = pop;
  // The Ref turns false once the object is gone, where a plain pointer would be left dangling.
  // Looking after 4.9 seconds and again after 5.1 brackets the end of its life.
  Step(static_cast<int>(4.9 / kFrame), kFrame);
  EXPECT_TRUE(first);
  Step(static_cast<int>(0.2 / kFrame), kFrame);
  EXPECT_FALSE(first);
}

TEST_F(EnemiesTest, AnEmojiOverAnEnemyThatDiesGoesAtOnceAndNoneFollows) {
  // Emojis come in the aiming stage just as they do while picking.
  level().viewNum = CameraStage::Aiming;
  double elapsed = 0;
  while (world().FindAllWithTag("Pop").empty() && elapsed < 12) {
    Step(1, kFrame);
    elapsed += kFrame;
  }
  ASSERT_EQ(world().FindAllWithTag("Pop").size(), 1u);
  Ref<GameObject> pop = world().FindAllWithTag("Pop").front();
  Hit(10);
  Step(2, kFrame);  // the switch, then the emoji's removal at the latest in the frame after
  EXPECT_FALSE(pop);
  // 40 seconds are four times the longest wait, so an emoji still to come would have shown by now.
  Step(60 * 40, kFrame);
  EXPECT_TRUE(world().FindAllWithTag("Pop").empty());
}

TEST_F(EnemiesTest, EmojiDrawsLeaveThePlayDrawsWhereTheyWere) {
  // The same scene with and without the emoji component, stepped alike: the draws that decide play
  // (the enemy's idle clock among them) must come out the same, or every kept winning script breaks.
  struct Run {
    int framesWithAnEmoji = 0;
    float nextPlayDraw = 0;
  };
  auto play = [&](const std::string& scene) {
    StartScene(scene);
    level().viewNum = CameraStage::Picking;
    Run run;
    for (int frame = 0; frame < 60 * 40; ++frame) {
      Step(1, kFrame);
      if (!world().FindAllWithTag("Pop").empty()) ++run.framesWithAnEmoji;
    }
    // The next number depends on how many draws were made before it. One draw more or less from
    // this generator during the run would change it, so a single comparison covers all the frames.
    run.nextPlayDraw = engine().GetRandom().Value();
    return run;
  };
  std::string withEmojis = EnemyScene();
  std::string reactions = R"(,
    {"name": "Reactions")";
  size_t from = withEmojis.find(reactions);
  ASSERT_NE(from, std::string::npos);
  // Cuts from the comma before the Reactions entry up to the line break before the closing
  // bracket, which leaves valid JSON without a trailing comma.
  std::string without = withEmojis.substr(0, from) + withEmojis.substr(withEmojis.find("\n  ]}", from));

  Run popping = play(withEmojis);
  Run plain = play(without);
  // Without this the comparison would prove nothing, since a run in which no emoji appeared would
  // match the plain one anyway.
  EXPECT_GT(popping.framesWithAnEmoji, 0);
  EXPECT_EQ(plain.framesWithAnEmoji, 0);
  EXPECT_EQ(popping.nextPlayDraw, plain.nextPlayDraw);
}

TEST_F(EnemiesTest, SceneryIsHiddenOnlyWhileItOverlapsTheTrigger) {
  WriteScenes({R"({"objects": [
    {"name": "Eye", "position": [-10, 0, 0], "components": [
      {"type": "Rigidbody", "fields": {"isKinematic": true}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
      {"type": "HideBehindScenery"}]},
    {"name": "Tree", "tag": "Scenery", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}]},
    {"name": "Rock", "position": [0, 0, 0.2], "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}]},
    {"name": "Sign", "components": [{"type": "MeshRenderer"}, {"type": "HideRenderer"}]}
  ]})"});
  Start();
  auto shown = [&](const char* name) { return world().Find(name)->GetComponent<MeshRenderer>()->Enabled(); };
  Step(2, kFrame);
  EXPECT_FALSE(shown("Sign"));
  EXPECT_TRUE(shown("Tree"));
  GameObject& eye = *world().Find("Eye");
  // Here the trigger's box overlaps both the Tree and the Rock. Only the Tree has the Scenery tag,
  // so the Rock staying visible shows that the tag decides and not the overlap alone.
  eye.GetTransform().SetPosition({0.3f, 0.2f, 0});
  Step(5, kFrame);
  EXPECT_FALSE(shown("Tree"));
  EXPECT_TRUE(shown("Rock"));
  // Far enough on the other side that the box touches neither, which must bring the Tree back.
  eye.GetTransform().SetPosition({10, 0, 0});
  Step(5, kFrame);
  EXPECT_TRUE(shown("Tree"));
  EXPECT_TRUE(shown("Rock"));
}

TEST_F(EnemiesTest, TheShippedEmojiTemplatesLoadAndPop) {
  GameObject& reactions = engine().GetContent().Template("templates/enemies/emojis.json");
  const Emojis& shipped = *reactions.GetComponent<Emojis>();
  ASSERT_GE(shipped.emo.size(), 2u);
  for (const Ref<GameObject>& emoji : shipped.emo) {
    ASSERT_TRUE(emoji);
    // A face from the game's emoji art, as the HUD's emoji shows them.
    const Image* face = emoji->GetComponent<Image>();
    ASSERT_NE(face, nullptr) << emoji->Name();
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(face->sprite.rfind("emoji-", 0), 0u) << emoji->Name() << " shows " << face->sprite;
  }
  // Puts the shipped faces into the component that is already running. The number of objects then
  // tells when one pops, whatever its name or tag.
  world().Find("Reactions")->GetComponent<Emojis>()->emo = shipped.emo;
  size_t before = world().ObjectCount();
  level().viewNum = CameraStage::Picking;
  double elapsed = 0;
  // The limit is just past the longest wait of 10 seconds. The loop stops in the first frame that
  // adds an object, and that frame must have added exactly one.
  while (world().ObjectCount() == before && elapsed < 10.5) {
    Step(1, kFrame);
    elapsed += kFrame;
  }
  EXPECT_EQ(world().ObjectCount(), before + 1);
}

}  // namespace
}  // namespace rubble::testing
