/*
 * Runs the aiming helpers in small JSON scenes: arrows over projectiles, a string to a target, a
 * landing marker and a view turned by drags. A test starts a scene, steps it so that the helpers
 * set themselves up, changes the level's stage, the path or the touches, steps again and reads
 * transforms and visibility. The stage and the completion flag live in the one LevelManager that
 * the helpers and the tests share. The marker tests put in a Bullet physics world before the
 * engine starts, and they need one extra frame for the marker to find its line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "launch/ProjectileControls.h"
#include "launch/aim/DrawString.h"
#include "launch/aim/RotateView.h"
#include "launch/aim/SelectionArrow.h"
#include "launch/aim/TargetPlacement.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSetup.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AimingAidsFixture : public SceneFixture {
 protected:
  // Runs before SetUp and the test body, so the types are added before a scene that names them
  // starts.
  AimingAidsFixture() {
    AddType<SelectionArrow>();
    AddType<TargetPlacement>();
    AddType<DrawString>();
    AddType<RotateView>();
  }
  // Needs a started scene with a LevelManager in it. kViewScene has none, and its test does not
  // call this.
  LevelManager& level() { return *LevelManager::instance; }
  // Dereferences the result at once, so the object must exist. Slash paths such as "P1/Arrow"
  // reach children.
  Transform& Find(const std::string& name) { return world().Find(name)->GetTransform(); }
};

// Two waiting projectiles, scaled up, each with an arrow; an enemy keeps the level from being won
// and a launcher string runs from the camera to the first projectile.
const std::string kArrowScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Enemy", "tag": "Enemy"},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
  {"name": "P1", "tag": "Projectile", "position": [-1, 0, 0], "scale": [2, 2, 2], "components": [
     {"type": "SphereCollider", "fields": {"center": [0, 0.25, 0]}}, {"type": "ProjectileControls"}],
   "children": [{"name": "Arrow", "components": [
     {"type": "MeshRenderer"}, {"type": "SelectionArrow", "fields": {"scale": [0.5, 0.5, 0.5]}}]}]},
  {"name": "P2", "tag": "Projectile", "position": [1, 0, 0], "components": [
     {"type": "SphereCollider"}, {"type": "ProjectileControls"}],
   "children": [{"name": "Arrow", "components": [
     {"type": "MeshRenderer"}, {"type": "SelectionArrow"}]}]},
  {"name": "String", "position": [1, 2, 3], "components": [
     {"type": "LineRenderer"}, {"type": "DrawString", "fields": {"target": {"object": "P1"}}}]}
]})";

class SelectionArrowTest : public AimingAidsFixture {
 protected:
  void SetUp() override {
    WriteScenes({kArrowScene});
    Start();
    Step();
  }
  ProjectileControls& flags(const std::string& p) { return *world().Find(p)->GetComponent<ProjectileControls>(); }
  bool Shown(const std::string& p) { return world().Find(p + "/Arrow")->GetComponent<MeshRenderer>()->Enabled(); }
  /// The arrow's height above the centre of its projectile's collider.
  float Height(const std::string& p) {
    // Measuring from the collider and not from the object matters for P1: its centre of 0.25,
    // scaled by 2, lies 0.5 above the object's position.
    return Find(p + "/Arrow").Position().y - world().Find(p)->GetComponent<Collider>()->bounds().center.y;
  }
};

TEST_F(SelectionArrowTest, ShowsOverWaitingProjectilesOnlyWhileWaitingForAPick) {
  struct Case {
    int viewNum;
    bool picked, launched, levelComplete;
    bool shown;
  };
  // The first six rows sweep the stage with the flags clear; the last three stay in stage 2 and
  // set one flag each, so each flag is seen to hide the arrow by itself.
  const Case cases[] = {
      {0, false, false, false, false}, {1, false, false, false, false}, {2, false, false, false, true},
      {3, false, false, false, false}, {4, false, false, false, false}, {5, false, false, false, false},
      {2, true, false, false, false},  {2, false, true, false, false},  {2, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stage " << c.viewNum << " picked " << c.picked << " launched " << c.launched
                                      << " complete " << c.levelComplete);
    // All four inputs are written again for each row, so no row depends on the one before. The
    // picked and launched flags change on P1 alone, while the stage and completion apply to both
    // projectiles.
    level().viewNum = c.viewNum;
    level().levelComplete = c.levelComplete;
    flags("P1").picked = c.picked;
    flags("P1").launched = c.launched;
    Step();
    EXPECT_EQ(Shown("P1"), c.shown);
    EXPECT_EQ(Shown("P2"), c.viewNum == CameraStage::Picking && !c.levelComplete);  // the other projectile still waits
  }
}

TEST_F(SelectionArrowTest, StartsUpToTwoUnitsHighThenBobsOverTheColliderFacingTheCamera) {
  Step(120);  // let a high start come down into the bob
  // The bob may overshoot its turning points by one frame of travel at 2 units a second. With a
  // delta time of 0.02 that is 0.04, so the low may reach 1.96 and the high 3.29.
  float step = 2 * engine().GetTime().DeltaTime();
  for (const char* p : {"P1", "P2"}) {
    SCOPED_TRACE(p);
    float low = 100, high = -100;
    // The frames must hold a full trip up and down, 2.5 units, or one of the two extremes would be
    // missed.
    for (int i = 0; i < 200; ++i) {
      Step();
      low = std::min(low, Height(p));
      high = std::max(high, Height(p));
    }
    EXPECT_GE(low, 2 - step - 1e-4f);
    EXPECT_LT(low, 2 + 1e-4f);
    EXPECT_GT(high, 3.25f - 1e-4f);
    EXPECT_LE(high, 3.25f + step + 1e-4f);
    Transform& arrow = Find(std::string(p) + "/Arrow");
    Vector3 toCamera = (Find("Main Camera").Position() - arrow.Position()).Normalized();
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.9999
    // they are less than about 0.82 degrees apart.
    EXPECT_GT(Vector3::Dot(arrow.Forward(), toCamera), 0.9999f);
  }
  // The arrow keeps its own world size on a projectile of twice the size.
  Vector3 size = Find("P1/Arrow").LossyScale();
  // Under P1's scale of 2, a world size of 0.5 means a local scale of 0.25.
  EXPECT_NEAR(size.x, 0.5f, 1e-5f);
  EXPECT_NEAR(size.y, 0.5f, 1e-5f);
}

// Uses the base fixture because SelectionArrowTest's SetUp would already have run the first frame.
TEST_F(AimingAidsFixture, ArrowsStartBetweenTheirOffsetAndTwoAbove) {
  // A fresh scene per seed: the first frame places each arrow before it bobs.
  WriteScenes({kArrowScene});
  for (uint64_t run = 0; run < 20; ++run) {
    Start();
    // The seed has to go in between Start and Step, before the frame that picks the starting
    // heights.
    engine().GetRandom().Seed(run);
    Step();
    for (const char* p : {"P1/Arrow", "P2/Arrow"}) {
      float height = Find(p).Position().y - Find(p).Parent()->Owner().GetComponent<Collider>()->bounds().center.y;
      EXPECT_GE(height, 2);
      // A start may lie as high as 4, above the bob's top of 3.25, which is why the bobbing test
      // first lets 120 frames pass.
      EXPECT_LE(height, 4);
    }
  }
}

TEST_F(SelectionArrowTest, TheStringRunsFromItselfToItsTarget) {
  const LineRenderer& line = *world().Find("String")->GetComponent<LineRenderer>();
  ASSERT_EQ(line.PositionCount(), 2);
  EXPECT_EQ(line.GetPosition(0), (Vector3{1, 2, 3}));
  // The target moves after the string has already been laid out, so its end must be read anew and
  // not kept from the first frame.
  Find("P1").SetPosition({4, 5, 6});
  Step();
  EXPECT_EQ(line.GetPosition(1), (Vector3{4, 5, 6}));
}

// The predicted path's line, the marker and its visible part, static boxes for it to land in (two
// overlapping blocks and an untagged wall) and a crate resting on a floor.
const std::string kMarkerScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
  {"name": "Debug Line", "components": [{"type": "LineRenderer"}]},
  {"name": "Marker", "position": [0, 0, -30], "components": [
     {"type": "TargetPlacement", "fields": {"sprite": {"object": "Marker/Sprite"}, "turnSpd": 90, "radius": 0.25}}],
   "children": [{"name": "Sprite"}]},
  {"name": "Block A", "tag": "Blocks", "position": [0, 0, 10], "components": [
     {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
  {"name": "Block B", "tag": "Blocks", "position": [1.5, 0, 10], "components": [
     {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
  {"name": "Wall", "position": [-10, 0, 10], "components": [
     {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
  {"name": "Floor", "position": [20, -0.5, 10], "components": [
     {"type": "BoxCollider", "fields": {"size": [6, 1, 6]}}]},
  {"name": "Crate", "tag": "Blocks", "position": [20, 0.5, 10], "components": [
     {"type": "Rigidbody"}, {"type": "BoxCollider"}]}
]})";

class TargetPlacementTest : public AimingAidsFixture {
 protected:
  // The physics world is set after the engine is created and before it starts, so it is in place
  // when the scene comes up.
  void SetUp() override {
    WriteScenes({kMarkerScene});
    CreateEngine();
    engine().SetPhysics(CreateBulletPhysicsWorld(engine()));
    engine().Start();
    Step();
  }
  LineRenderer& line() { return *world().Find("Debug Line")->GetComponent<LineRenderer>(); }
  /// A path of `count` points a tenth of a unit apart, heading along `heading`, that ends at `end`.
  void SetPath(int count, Vector3 end, Vector3 heading = Vector3::Right()) {
    // Built backwards from the end, so the last point is exactly `end`: 11 points to {5, 1, 2}
    // along +x begin at {4, 1, 2}. The spacing is a tenth only if `heading` has length 1.
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
      points.push_back(end - heading * (static_cast<float>(count - 1 - i) * 0.1f));
    line().SetPositions(points);
  }
  // Reads the sprite object's own active flag, where the arrow tests read a renderer's switch.
  bool SpriteShown() { return world().Find("Marker")->GetTransform().Find("Sprite")->Owner().ActiveSelf(); }
  Transform& sprite() { return *Find("Marker").Find("Sprite"); }
  TargetPlacement& marker() { return *world().Find("Marker")->GetComponent<TargetPlacement>(); }
};

TEST_F(TargetPlacementTest, ShowsAtTheEndOfPathsLongerThanTenPointsAndStaysUntilThePathShrinks) {
  EXPECT_FALSE(SpriteShown());
  level().viewNum = CameraStage::Aiming;
  SetPath(11, {5, 1, 2});
  Step();  // finds the line by name
  // The frame that finds the line does not yet show the marker, even with 11 points. The other
  // marker tests spend the same frame before their cases.
  EXPECT_FALSE(SpriteShown());
  EXPECT_EQ(marker().lr.Get(), &line());
  struct Case {
    int viewNum;
    int points;
    bool shown;
    Vector3 at;
  };
  // The rows run in order on one scene and build on each other. While aiming, 11 points show the
  // sprite and 10 hide it; in stage 4 it stays at 10 points and goes at 9.
  const Case cases[] = {
      {3, 10, false, {0, 0, -30}},                                                       // never placed yet
      {3, 11, true, {5, 1, 2}},    {3, 12, true, {6, 1, 2}}, {3, 10, false, {6, 1, 2}},  // hidden where it was
      {3, 11, true, {7, 1, 2}},    {4, 14, true, {7, 1, 2}},  // after the shot it stays as it was last shown
      {4, 10, true, {7, 1, 2}},    {4, 9, false, {7, 1, 2}},
  };
  float x = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stage " << c.viewNum << ", " << c.points << " points");
    level().viewNum = c.viewNum;
    // Only rows that should place the marker get a fresh x: 5, 6, then 7. The others end their
    // path at x = 0, so a marker that moved when it should stay would be noticed.
    SetPath(c.points, {c.points >= 11 && c.viewNum == CameraStage::Aiming ? x++ : 0, 1, 2});
    Step();
    EXPECT_EQ(SpriteShown(), c.shown);
    Vector3 p = Find("Marker").Position();
    EXPECT_NEAR(p.x, c.at.x, 1e-5f);
    EXPECT_NEAR(p.y, c.at.y, 1e-5f);
    EXPECT_NEAR(p.z, c.at.z, 1e-5f);
    if (c.shown && c.viewNum == CameraStage::Aiming) {
      EXPECT_EQ(marker().pos, c.points);
    }
  }
  // By now the sprite is hidden, yet the marker still faces the camera from {7, 1, 2}, where it
  // was last placed.
  Vector3 toCamera = (Find("Main Camera").Position() - Find("Marker").Position()).Normalized();
  EXPECT_GT(Vector3::Dot(Find("Marker").Forward(), toCamera), 0.9999f);
}

TEST_F(TargetPlacementTest, SpinsWhileInsideABlockOrTwoAndNotInAnUntaggedWall) {
  level().viewNum = CameraStage::Aiming;
  SetPath(11, {0, 0, 0});
  Step();  // finds the line
  struct Case {
    const char* where;
    Vector3 at;
    bool spins;
  };
  // Block A spans x from -1 to 1 and block B from 0.5 to 2.5, so 0.75 is in both, 2 in B alone and
  // -0.5 in A alone, even with the marker's radius of 0.25. The order matters: leaving A while
  // still in B must not stop the spin, and leaving B must.
  const Case cases[] = {
      {"in both blocks", {0.75f, 0, 10}, true}, {"in block B only", {2, 0, 10}, true},
      {"in neither", {6, 0, 10}, false},        {"in block A only", {-0.5f, 0, 10}, true},
      {"in the wall", {-10, 0, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SetPath(11, c.at);
    // This frame moves the marker and lets the overlap take effect; the turn is measured over the
    // next one.
    Step();
    Quaternion before = sprite().LocalRotation();
    Step();
    if (c.spins) {
      // The expected turn is turnSpd times the frame's game time: 1.8 degrees for a delta time of
      // 0.02. The angle has no sign, so the direction of the spin is not checked.
      EXPECT_NEAR(Quaternion::Angle(before, sprite().LocalRotation()), 90 * engine().GetTime().DeltaTime(), 1e-2f);
      Vector3 e = sprite().LocalEulerAngles();
      // A tiny negative angle can be reported just under 360; taking the smaller of e and 360 - e
      // turns 359.9995 into 0.0005.
      EXPECT_NEAR(std::min(e.x, 360 - e.x), 0, 1e-3f);  // about its own z only
      EXPECT_NEAR(std::min(e.y, 360 - e.y), 0, 1e-3f);
    } else {
      // Outside the blocks the sprite keeps the angle it had reached, so the comparison is exact.
      EXPECT_EQ(sprite().LocalRotation(), before);
    }
  }
}

TEST_F(TargetPlacementTest, LiesOnTheSurfaceThePathRunsInto) {
  level().viewNum = 3;
  SetPath(11, {0, 0, 0});
  Step();  // finds the line
  struct Case {
    const char* where;
    Vector3 end, heading;
    Vector3 normal;  // none: the path ends in the air and the marker faces the camera
  };
  // The first three ends lie right on a face: x = -1, y = 1 and z = 9. The wall has no tag and
  // does not spin the sprite, yet the marker must still lie on it.
  const Case cases[] = {
      {"block A's left side", {-1, 0, 10}, Vector3::Right(), -Vector3::Right()},
      {"block A's top, falling onto it", {0, 1, 10}, Vector3{0.6f, -0.8f, 0}, Vector3::Up()},
      {"the wall's front", {-10, 0, 9}, Vector3::Forward(), -Vector3::Forward()},
      {"in the air", {4, 3, 0}, Vector3::Right(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SetPath(11, c.end, c.heading);
    Step();
    EXPECT_TRUE(SpriteShown());
    const Transform& m = Find("Marker");
    if (c.normal == Vector3{}) {
      EXPECT_LT((m.Position() - c.end).Magnitude(), 1e-4f);
      Vector3 toCamera = (Find("Main Camera").Position() - m.Position()).Normalized();
      EXPECT_GT(Vector3::Dot(m.Forward(), toCamera), 0.9999f);
    } else {
      // Just off the surface, on the side the shot comes from, its face along the surface.
      EXPECT_GT(Vector3::Dot(m.Forward(), c.normal), 0.9999f);
      // Splits the offset from the path's end into the part along the normal, which must be above
      // 0 and below 0.1, and the rest, which must be almost nothing: the marker may lift off the
      // surface but not slide along it.
      const float lift = Vector3::Dot(m.Position() - c.end, c.normal);
      EXPECT_GT(lift, 0);
      EXPECT_LT(lift, 0.1f);
      EXPECT_LT((m.Position() - c.end - c.normal * lift).Magnitude(), 1e-3f);
    }
  }
}

TEST_F(TargetPlacementTest, ABlockAsleepUnderTheMarkerStaysAsleep) {
  Rigidbody& crate = *world().Find("Crate")->GetComponent<Rigidbody>();
  Step(5);
  crate.Sleep();
  ASSERT_TRUE(crate.IsSleeping());
  level().viewNum = 3;
  // This path ends at the origin, far from the crate, so the frame that finds the line does not
  // bring the marker near it.
  SetPath(11, {0, 0, 0});
  Step();  // finds the line
  // Aimed at its top, then moved about over it and inside it while the player pulls.
  for (Vector3 end : {Vector3{20, 1, 10}, Vector3{20.3f, 1, 10.2f}, Vector3{19.7f, 0.6f, 9.9f}, Vector3{20, 1, 10}}) {
    SetPath(11, end, Vector3{0, -1, 0});
    Step(3);
    EXPECT_TRUE(crate.IsSleeping());
    // The count shows that the marker really reached the crate; otherwise the crate could pass as
    // undisturbed just because nothing touched it.
    EXPECT_EQ(marker().Overlapping(), 1);
  }
}

// A view holder; the screen is 1080 x 1920, so touches count above y = 768.
const std::string kViewScene = R"({"objects": [
  {"name": "View", "components": [{"type": "RotateView"}]}
]})";

TEST_F(AimingAidsFixture, RotateViewFollowsDragsOnTheUpperSixtyPercentOnly) {
  WriteScenes({kViewScene});
  Start();
  Step();
  Transform& view = Find("View");
  struct Case {
    float y;
    bool moves;
  };
  int finger = 0;
  // 768 is 40 percent of 1920 and still counts as the lower part; 769 is the first whole pixel
  // that moves the view.
  for (const Case c : {Case{300, false}, Case{768, false}, Case{769, true}, Case{1800, true}}) {
    SCOPED_TRACE(c.y);
    // Drags add to the view's pose, so it is put back before each row, and a new finger id keeps
    // the touches of the rows apart.
    view.SetLocalPosition({0, 0, 0});
    view.SetLocalRotation(Quaternion::Identity());
    ++finger;
    // The drag starts 10 pixels lower, so the 769 row begins at 759, below the limit, and still
    // moves the view: what counts is where the finger moves to.
    engine().RunFrame(kFrame, {TouchReport{finger, TouchPhase::Began, {500, c.y - 10}}});
    engine().RunFrame(kFrame, {TouchReport{finger, TouchPhase::Moved, {520, c.y}}});
    // The finger lifts where it last moved to, so this frame adds no further drag to the amounts
    // checked below.
    engine().RunFrame(kFrame, {TouchReport{finger, TouchPhase::Ended, {520, c.y}}});
    Vector3 p = view.LocalPosition();
    if (c.moves) {
      // 10 pixels upward give 0.05 in y and 0.1 in z; the 20 pixels to the right only turn the
      // view, by -1 degree, which reads as 359.
      EXPECT_NEAR(p.y, 10 * 0.005f, 1e-6f);
      EXPECT_NEAR(p.z, 10 * 0.01f, 1e-6f);
      EXPECT_NEAR(view.LocalEulerAngles().y, 359, 1e-3f);  // 20 px x -0.05 degrees
    } else {
      EXPECT_EQ(p, Vector3::Zero());
      EXPECT_EQ(view.LocalRotation(), Quaternion::Identity());
    }
  }
}

}  // namespace
}  // namespace rubble::testing
