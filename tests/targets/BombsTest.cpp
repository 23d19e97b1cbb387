/*
 * Tests what goes off or comes apart: bombs with and without a fuse, their blast, the bomb and
 * scatter projectiles, and the crate. Load builds a scene around a level manager and steps it
 * once. Most tests then hand a component contacts of an exact speed through Hit and step frames to
 * see what follows, while two drop a real ball on a shipped template. Durations are found by
 * counting frames of kFrame until an object is gone or the level is picking again, so they are
 * compared with a tolerance of a frame or two.
 */
#include "targets/blocks/Bomb_Control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"
#include "targets/blocks/BlockControl.h"
#include "targets/blocks/PartsFlyOff.h"
#include "targets/blocks/ScatterControl.h"

namespace rubble::testing {
namespace {

// The helpers add this to their clock for each frame, so the same length must be given to Step, or
// the seconds they return would not be game seconds.
constexpr double kFrame = 1.0 / 60.0;

std::string Place(Vector3 p) {
  std::ostringstream text;
  text << R"("position": [)" << p.x << ", " << p.y << ", " << p.z << "]";
  return text.str();
}

/// A block built in the scene itself, with an empty broken version below it.
std::string Block(const std::string& name, Vector3 at) {
  return R"({"name": ")" + name + R"(", "tag": "Blocks", )" + Place(at) + R"(,
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Value"},
      {"type": "BlockControl", "fields": {"broken": {"object": ")" +
         name + R"(/Broken"}}}], "children": [{"name": "Broken", "active": false}]})";
}

/// A bomb without a body or collider: contacts are handed to it.
std::string Bomb(const std::string& fields) {
  return R"({"name": "Bomb", "components": [{"type": "Bomb_Control", "fields": {
    "expPrefab": {"template": "templates/blocks/explosion.json"})" +
         (fields.empty() ? "" : ", " + fields) + "}}]}";
}

/// The game's templates of this kind, a level manager that leaves the time scale alone, and `objects`.
class BombsTest : public SceneFixture {
 protected:
  void SetUp() override { CopyGameTemplates(); }
  void Load(const std::string& objects) {
    WriteScenes({R"({"objects": [
      {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]}, )" +
                 objects + "]}"});
    Start();
    Step();
  }
  LevelManager& level() { return *LevelManager::instance; }
  template <class T>
  T& Get(const std::string& path) {
    // The object must exist and carry a T; nothing is checked here. Use Exists first where an
    // object may already be gone.
    return *world().Find(path)->GetComponent<T>();
  }
  void Hit(Component& target, float speed) {
    Contact contact;
    contact.relativeVelocity = {speed, 0, 0};
    // The two components have unrelated contact handlers, so the casts choose the one that fits. A
    // component of another type would be passed over without a sign.
    if (auto* bomb = dynamic_cast<Bomb_Control*>(&target)) bomb->OnContactBegin(contact);
    if (auto* parts = dynamic_cast<PartsFlyOff*>(&target)) parts->OnContactBegin(contact);
  }
  bool Exists(const std::string& path) { return world().Find(path) != nullptr; }
  /// Game seconds until the object at `path` is gone.
  double SecondsUntilGone(const std::string& path, double limit = 10) {
    // If the object never goes, the result is about `limit`, so the caller's comparison fails
    // instead of the loop running on. It is 0 if the object was not there to begin with.
    double t = 0;
    while (Exists(path) && t < limit) {
      Step(1, kFrame);
      t += kFrame;
    }
    return t;
  }
  /// Game seconds until the level is back at the picking stage.
  double SecondsUntilPicking(double limit = 10) {
    double t = 0;
    while (level().viewNum != CameraStage::Picking && t < limit) {
      Step(1, kFrame);
      t += kFrame;
    }
    return t;
  }
  const std::vector<HapticKind>& haptics() { return engine().GetHaptics().Played(); }
};

TEST_F(BombsTest, OnlyAContactAboveTheNeededSpeedSetsABombOff) {
  struct Case {
    const char* name;
    std::string fields;
    float speed;
    bool explodes;
  };
  // The needed speed is exclusive, so 10 does nothing and 10.01 is enough. With a fuse even a
  // contact at 30 must not blow the bomb up in the next frame; it only lights it.
  const Case cases[] = {
      {"at the default 10", "", 10, false},
      {"above the default 10", "", 10.01f, true},
      {"below its own 20", R"("collForceNeeded": 20)", 19, false},
      {"above its own 20", R"("collForceNeeded": 20)", 21, true},
      {"with a fuse", R"("timer": 2)", 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Bomb(c.fields));
    Hit(Get<Bomb_Control>("Bomb"), c.speed);
    Step();
    EXPECT_EQ(Exists("Bomb"), !c.explodes);
    EXPECT_EQ(Exists("Explosion"), c.explodes);
    if (c.explodes) {
      EXPECT_EQ(world().Find("Explosion")->GetTransform().LocalScale(), (Vector3{3, 3, 3}));
      EXPECT_EQ(haptics(), std::vector<HapticKind>{HapticKind::HeavyImpact});
    }
  }
}

TEST_F(BombsTest, AFuseBurnsTwoSecondsFromTheFirstHardContactAndIsNotRestarted) {
  Load(Bomb(R"("timer": 2)"));
  Bomb_Control& bomb = Get<Bomb_Control>("Bomb");
  Step(60);
  Hit(bomb, 10);  // not hard enough to light it
  // The fuse burns only once it is lit. These 240 frames pass before any contact above 10, and the
  // timer must still read its full 2 afterwards.
  Step(180);
  ASSERT_TRUE(Exists("Bomb"));
  EXPECT_FLOAT_EQ(bomb.timer, 2);

  Hit(bomb, 11);
  double t = 0;
  while (Exists("Bomb") && t < 5) {
    // A second, harder contact halfway through. The window of half a frame on either side makes
    // exactly one frame match in spite of rounding. If the contact restarted the fuse, the bomb
    // would last about 3 seconds instead of 2.
    if (std::abs(t - 1) < kFrame / 2) Hit(bomb, 40);
    Step(1, kFrame);
    t += kFrame;
  }
  EXPECT_NEAR(t, 2, 1.5 * kFrame);
  EXPECT_TRUE(Exists("Explosion"));
}

// The burning fuse shows: the bomb's highlight blinks, and more often the nearer the blast.
TEST_F(BombsTest, ATimedBombBlinksFasterAsItsFuseBurnsDown) {
  Load(R"({"name": "Bomb", "components": [
    {"type": "MeshRenderer", "fields": {"material": {"_HColor": [1, 0.8, 0.2, 0.6]}}},
    {"type": "Bomb_Control", "fields": {"expPrefab": {"template": "templates/blocks/explosion.json"}, "timer": 2}}]})");
  Bomb_Control& bomb = Get<Bomb_Control>("Bomb");
  MeshRenderer& look = Get<MeshRenderer>("Bomb");
  Step(30);
  EXPECT_FLOAT_EQ(look.material.GetColor("_HColor").a, 0.6f);  // unlit, it does not blink
  Hit(bomb, 11);
  // Blinks lit, counted over each half of the fuse.
  int blinks[2] = {0, 0};
  bool wasLit = false;
  // The fuse of 2 seconds is 120 frames long. Stopping at 118 keeps the bomb, and with it the
  // reference `look`, alive through the loop, and 59 splits the count into equal halves.
  for (int frame = 0; frame < 118 && Exists("Bomb"); ++frame) {
    Step(1, kFrame);
    const Color highlight = look.material.GetColor("_HColor");
    EXPECT_FLOAT_EQ(highlight.r, 1);
    const bool lit = highlight.a > 0.5f;
    // Counts the moments when the highlight comes on, not the frames it stays on. Otherwise one
    // slow blink would count for more than several quick ones.
    if (lit && !wasLit) ++blinks[frame < 59 ? 0 : 1];
    wasLit = lit;
  }
  EXPECT_GE(blinks[0], 2);
  // The second half needs at least two blinks more than the first: 2 and 4 pass, 2 and 3 do not.
  // One extra blink could come merely from where the halves are split.
  EXPECT_GT(blinks[1], blinks[0] + 1);
}

TEST_F(BombsTest, TheBlastPushesBodiesAwayAndWearsBlocksMoreTheFartherTheyAre) {
  struct Case {
    const char* name;
    Vector3 at;
    float lifeLost;
  };
  // The wear is 5 for each unit between the bomb and the block's centre: 4 * 5 = 20 for Far and
  // 4.4 * 5 = 22 for Above. The nearest face of Outside is still 5.6 - 0.5 = 5.1 away, and the
  // blast does not reach it.
  const Case cases[] = {
      {"Near", {1, 0, 0}, 5},
      {"Far", {0, 0, -4}, 20},
      {"Above", {0, 4.4f, 0}, 22},
      {"Outside", {5.6f, 0, 0}, 0},
  };
  std::string objects = Bomb("") + R"(, {"name": "Ball", "position": [0, 0, 2],
    "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})";
  for (const Case& c : cases)
    objects += ", " + Block(c.name, c.at);
  Load(objects);
  std::vector<float> lives;
  for (const Case& c : cases)
    lives.push_back(Get<BlockControl>(c.name).life);

  Hit(Get<Bomb_Control>("Bomb"), 11);
  Step();
  ASSERT_FALSE(Exists("Bomb"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(lives[i] - Get<BlockControl>(cases[i].name).life, cases[i].lifeLost, 1e-4);
  }
  // The wear has been checked already; the push is read a frame later, when it shows as velocity.
  Step();
  // Each sign is the side on which the body stands from the bomb, so Far at z = -4 must move
  // towards negative z. Outside has exactly no velocity because it still sleeps; awake, with no
  // ground below it, it would be falling.
  EXPECT_GT(Get<Rigidbody>("Near").Velocity().x, 0);
  EXPECT_LT(Get<Rigidbody>("Far").Velocity().z, 0);
  EXPECT_GT(Get<Rigidbody>("Ball").Velocity().z, 0);
  EXPECT_EQ(Get<Rigidbody>("Outside").Velocity(), Vector3::Zero());
}

TEST_F(BombsTest, ABallDroppedOnAShippedBombSetsItOff) {
  // The drop height gives the ball its speed. It has to arrive faster than the bomb's needed
  // speed, so a lower start could leave the bomb whole.
  Load(R"({"name": "Ground", "position": [0, -0.5, 0], "scale": [50, 1, 50], "components": [{"type": "BoxCollider"}]},
    {"template": "templates/blocks/bomb.json", "name": "Bomb", "position": [0, 0.5, 0]},
    {"template": "templates/blocks/wood-cube.json", "name": "Cube", "position": [2, 0.5, 0]},
    {"name": "Ball", "position": [0, 9, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
  Step(30);
  ASSERT_TRUE(Exists("Bomb"));  // resting on the ground is no hard contact
  float life = Get<BlockControl>("Cube").life;
  double t = SecondsUntilGone("Bomb", 3);
  EXPECT_LT(t, 2);
  // The cube stands 2 away, which at 5 a unit makes 10. The tolerance is wider than for contacts
  // handed over directly because the bodies are really simulated.
  EXPECT_NEAR(life - Get<BlockControl>("Cube").life, 10, 0.1);
}

TEST_F(BombsTest, ABombProjectileEndsItsShotWhenItExplodes) {
  // The overrides and the stage set below put the shot in flight from the start, so the test needs
  // no picking or aiming.
  Load(R"({"template": "templates/blocks/bomb-projectile.json", "name": "Shot", "position": [0, 3, 0],
    "overrides": [{"component": "ProjectileControls", "fields": {"picked": true, "launched": true}}]})");
  level().viewNum = CameraStage::Launched;
  ProjectileControls& projectile = Get<ProjectileControls>("Shot");
  Bomb_Control& bomb = Get<Bomb_Control>("Shot");
  Hit(bomb, 11);
  bomb.OnFrame();  // the bomb's own frame, so that the projectile can be looked at before it goes
  EXPECT_FALSE(projectile.picked);
  EXPECT_TRUE(projectile.done);
  EXPECT_FLOAT_EQ(level().resetAnim, 2);
  Step();
  EXPECT_FALSE(Exists("Shot"));
  // The step above has already used one frame, hence the added kFrame. The picking stage comes
  // back half a second sooner than resetAnim says: 1.5 seconds for 2 here, and 3.5 for the 4 of
  // the scatter projectile.
  EXPECT_NEAR(SecondsUntilPicking() + kFrame, 1.5, 2 * kFrame);
}

TEST_F(BombsTest, AScatterProjectileReleasesItsPiecesATenthOfASecondAfterLaunch) {
  Load(R"({"template": "templates/blocks/scatter-projectile.json", "name": "Scatter", "position": [2, 3, 0]})");
  level().viewNum = CameraStage::Launched;
  // A copy, because the projectile and its list are gone after the release while the pieces live
  // on.
  std::vector<Ref<Rigidbody>> pieces = Get<ScatterControl>("Scatter").pieces;
  ASSERT_EQ(pieces.size(), 3u);
  Step(60);
  ASSERT_TRUE(Exists("Scatter"));  // never before the launch
  std::vector<Vector3> places;
  for (const Ref<Rigidbody>& piece : pieces) {
    ASSERT_NE(piece->GetTransform().Parent(), nullptr);
    places.push_back(piece->GetTransform().Position());
  }

  Get<ProjectileControls>("Scatter").launched = true;
  EXPECT_NEAR(SecondsUntilGone("Scatter"), 0.1, 1.5 * kFrame);
  EXPECT_FLOAT_EQ(level().resetAnim, 4);
  std::vector<float> lifts;
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    Rigidbody& piece = *pieces[i];
    EXPECT_EQ(piece.GetTransform().Parent(), nullptr);
    EXPECT_LT(Vector3::Distance(piece.GetTransform().Position(), places[i]), 1e-4f);
    EXPECT_FALSE(piece.isKinematic);
    EXPECT_TRUE(piece.Owner().GetComponent<Collider>()->Enabled());
    // The impulse over the piece's mass: sideways by its world x, a random lift, nothing along z.
    Vector3 v = piece.Velocity();
    // The push goes by the world x, so a piece at x = 2 gets 100 divided by its mass. The
    // projectile stands at x = 2, not at 0, so a push by the place within the projectile would
    // give other numbers.
    EXPECT_NEAR(v.x, 50 * places[i].x / piece.mass, 1e-3);
    EXPECT_GE(v.y, -25 / piece.mass - 1e-3f);
    EXPECT_LE(v.y, 50 / piece.mass + 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-4);
    lifts.push_back(v.y);
  }
  // Equal lifts would mean one random draw shared by the pieces instead of one for each.
  EXPECT_NE(lifts[0], lifts[1]);
  EXPECT_NEAR(SecondsUntilPicking(), 3.5, 2 * kFrame);
}

TEST_F(BombsTest, ACrateShedsItsPlanksOnEveryContactAboveFive) {
  Load(R"({"template": "templates/blocks/crate.json", "name": "Crate", "position": [0, 3, 0]})");
  PartsFlyOff& crate = Get<PartsFlyOff>("Crate");
  // The checks below take the first planks and loop over the list, so an empty one must stop the
  // test here.
  ASSERT_FALSE(crate.toShow.empty());
  for (const Ref<GameObject>& part : crate.toShow)
    EXPECT_FALSE(part->ActiveSelf());

  Hit(crate, 5);
  EXPECT_TRUE(crate.toHide.front()->ActiveSelf());
  EXPECT_FALSE(crate.toShow.front()->ActiveSelf());

  // Starts at zero for planks that have not moved yet. No frame is stepped between the kicks, so
  // gravity adds nothing and the change in velocity is the kick alone. The second round shows that
  // planks already out are kicked again.
  std::vector<Vector3> before(crate.toShow.size());
  for (int kick = 0; kick < 2; ++kick) {
    SCOPED_TRACE(kick);
    Hit(crate, 6);
    for (const Ref<GameObject>& part : crate.toHide)
      EXPECT_FALSE(part->ActiveSelf());
    for (size_t i = 0; i < crate.toShow.size(); ++i) {
      GameObject& part = *crate.toShow[i];
      ASSERT_TRUE(part.ActiveSelf());
      Rigidbody& body = *part.GetComponent<Rigidbody>();
      Vector3 change = body.Velocity() - before[i];
      // The kick is an impulse of at most 2 along each axis. A plank of mass 0.5 could therefore
      // gain up to 4 on each; the small addition allows for rounding.
      float most = 2 / body.mass + 1e-4f;
      EXPECT_NE(change, Vector3::Zero());
      EXPECT_LE(std::abs(change.x), most);
      EXPECT_LE(std::abs(change.y), most);
      EXPECT_LE(std::abs(change.z), most);
      EXPECT_NE(body.AngularVelocity(), Vector3::Zero());
      before[i] = body.Velocity();
    }
  }
}

TEST_F(BombsTest, ABallDroppedOnAShippedCrateBreaksItOpen) {
  Load(R"({"name": "Ground", "position": [0, -0.5, 0], "scale": [50, 1, 50], "components": [{"type": "BoxCollider"}]},
    {"template": "templates/blocks/crate.json", "name": "Crate", "position": [0, 0.5, 0]},
    {"name": "Ball", "position": [0, 4, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
  // The ball is still in the air after these frames, so the crate has only rested on the ground,
  // and that must not open it.
  Step(30);
  ASSERT_TRUE(Exists("Crate/Whole"));
  Step(90);
  // The crate opens by switching parts off and on. Find passes over inactive objects, so a hidden
  // part counts as gone and a shown one as present.
  EXPECT_FALSE(Exists("Crate/Whole"));
  EXPECT_TRUE(Exists("Crate/Planks/Top"));
}

}  // namespace
}  // namespace rubble::testing
