// The game's rotation conventions and the transform tree's world and local poses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/math/Quaternion.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  // The tolerance bounds the straight-line distance, not each component, and a distance equal to
  // it still passes.
  if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float degrees = 0.05f) {
  // Rotations are compared by the angle between them, not by their components, so the tolerance is
  // in degrees and means the same for any axis.
  float angle = Quaternion::Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the rotations differ by " << angle << " degrees";
}

/// The distance between two angles in degrees, the short way round.
float AngleGap(float a, float b) {
  // For 359.999 and 0 the difference is 359.999, and the smaller of that and its complement gives
  // 0.001. The fmod first drops whole turns, so 400 and 40 differ by 0.
  float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// One row reads: rotating input by Euler(euler) must give expected.
struct TurnCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, EulerAnglesFollowTheGameConventions) {
  const float s = 0.5f, c = std::sqrt(3.0f) / 2;  // sin and cos of 30 degrees
  // The row {30, 90, 0} traced: the pitch takes forward to (0, -0.5, 0.866), then the yaw turns
  // its z part onto x, giving (0.866, -0.5, 0). With the yaw applied first, forward would lie
  // along the pitch axis and not tilt at all.
  const TurnCase cases[] = {
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw turns forward toward +x
      {{0, -90, 0}, Vector3::Forward(), {-1, 0, 0}},
      {{0, 180, 0}, Vector3::Forward(), {0, 0, -1}},
      {{30, 0, 0}, Vector3::Forward(), {0, -s, c}},  // pitch tilts forward downward
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},  // roll turns right toward up
      // Roll, then pitch, then yaw: pitching before the yaw leaves the tilt in the turned forward.
      {{30, 90, 0}, Vector3::Forward(), {c, -s, 0}},
      {{0, 90, 90}, Vector3::Up(), Vector3::Forward()},
      {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
  };
  for (const TurnCase& t : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(t.euler) * t.input, t.expected))
        << "Euler(" << t.euler.x << ", " << t.euler.y << ", " << t.euler.z << ")";
  }
}

TEST(QuaternionTest, EulerIsYawTimesPitchTimesRoll) {
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{-45, 120, 75}, Vector3{80, -30, 190}}) {
    // A product applies its rightmost factor first, so roll stands last here although it acts
    // first. Swapping factors changes the result for these angles, which all have three non-zero
    // parts.
    Quaternion product = Quaternion::AngleAxis(e.y, Vector3::Up()) * Quaternion::AngleAxis(e.x, Vector3::Right()) *
                         Quaternion::AngleAxis(e.z, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), product, 1e-3f)) << e.x << ", " << e.y << ", " << e.z;
  }
}

TEST(QuaternionTest, EulerAnglesReadBackWithinAFullTurn) {
  struct ReadBack {
    Vector3 written;
    Vector3 read;
  };
  // Written angles may be negative or beyond a turn, but are expected back in [0, 360): 400 reads
  // as 40 and -30 as 330.
  for (const ReadBack& r : {ReadBack{{-10, 0, 0}, {350, 0, 0}}, ReadBack{{10, 20, 30}, {10, 20, 30}},
                            ReadBack{{0, -90, 0}, {0, 270, 0}}, ReadBack{{0, 360, 0}, {0, 0, 0}},
                            ReadBack{{0, 0, -0.001f}, {0, 0, 359.999f}}, ReadBack{{45, 400, -30}, {45, 40, 330}}}) {
    Vector3 e = Quaternion::Euler(r.written).EulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      // The upper bound is exclusive, so a written 360 has to come back as 0, and -0.001 must not
      // round up to a full 360.
      EXPECT_LT(a, 360.0f);
    }
    // The gaps are taken round the circle because 359.9999 is as good an answer as 0, and a plain
    // difference would reject it. The three are summed, so the limit covers all the axes together.
    EXPECT_LT(AngleGap(e.x, r.read.x) + AngleGap(e.y, r.read.y) + AngleGap(e.z, r.read.z), 0.01f)
        << "wrote (" << r.written.x << ", " << r.written.y << ", " << r.written.z << "), read (" << e.x << ", " << e.y
        << ", " << e.z << ")";
  }
  // Past the poles the angles change but the rotation they describe must not.
  for (Vector3 w : {Vector3{90, 30, 0}, Vector3{-90, 0, 45}, Vector3{170, 200, -30}, Vector3{89.9f, 10, 20}}) {
    Quaternion q = Quaternion::Euler(w);
    // Only the rotation is compared, as several angle triples can describe it: a pitch of 170, for
    // example, can also be written as 10 with yaw and roll each turned by 180.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 0.5f)) << w.x << ", " << w.y << ", " << w.z;
  }
}

TEST(QuaternionTest, LerpClampsItsFractionAndTakesTheShortWay) {
  Quaternion a = Quaternion::Identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  // A fraction of -2 has to act as 0 and give the start; the next line's 3 has to act as 1 and
  // give the end.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -2), a, 1e-3f));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3), b, 1e-3f));
  Quaternion half = Quaternion::Lerp(a, b, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(a, half), 45, 0.01);
  // The same rotation written with every sign flipped must not send the blend the long way round.
  Quaternion flipped{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, flipped, 0.5f)), 45, 0.01);
  // Unclamped, 1.5 would give (3, 6, 9). Exact equality is asked for, so a clamped blend must land
  // on its end point without rounding error.
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), (Vector3{2, 4, 6}));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, -1), (Vector3{0, 0, 0}));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheLimitAndNeverOvershoots) {
  Quaternion from = Quaternion::Identity();
  Quaternion to = Quaternion::Euler(0, 90, 0);
  Quaternion step = Quaternion::RotateTowards(from, to, 30);
  EXPECT_NEAR(Quaternion::Angle(from, step), 30, 0.01);
  EXPECT_NEAR(Quaternion::Angle(step, to), 60, 0.01);
  // The limit of 500 is larger than the 90 degrees to cover, so the result must be the target
  // itself, not a turn past it.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to, 1e-3f));

  Quaternion q = from;
  float left = 90;
  // Twelve steps of 7 degrees cover 84, the thirteenth has only 6 left to cover, and the remaining
  // ones must hold still at the target.
  for (int i = 0; i < 20; ++i) {
    q = Quaternion::RotateTowards(q, to, 7);
    float now = Quaternion::Angle(q, to);
    // The small allowance takes up rounding in the measured angle, which matters once the gap is
    // near zero and can no longer shrink.
    EXPECT_LE(now, left + 1e-3f) << "step " << i << " moved away";
    left = now;
  }
  EXPECT_TRUE(SameRotation(q, to, 1e-3f)) << "14 steps of 7 degrees cover 90 and stop there";
}

class TransformTest : public testing::SceneFixture {
 protected:
  // The world starts from an empty scene, so a test sees just the objects it makes itself, and it
  // can make them without calling Start() again.
  TransformTest() {
    WriteScenes({R"({"objects": []})"});
    Start();
  }
  Transform& Make(const char* name) { return world().CreateObject(name).GetTransform(); }
};

TEST_F(TransformTest, WorldAndLocalPosesRoundTripThroughARotatedScaledParent) {
  Transform& parent = Make("Parent");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("Child");
  // The second argument chooses what survives the change of parent: false keeps the local pose,
  // true keeps the world pose.
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 0, 0});
  // The local (1, 0, 0) is doubled to (2, 0, 0), turned by the yaw of 90 to (0, 0, -2), and added
  // to the parent's (1, 2, 3), which gives (1, 2, 1).
  EXPECT_TRUE(Near(child.Position(), {1, 2, 1})) << "local +x is the parent's right, world -z, doubled";
  EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));

  // An uneven scale together with a tilted parent makes the order of the steps matter: undoing
  // scale and rotation in the wrong order no longer gives the same point, as it would with the
  // uniform scale above.
  parent.SetLocalScale({2, 1, 3});
  parent.SetLocalEulerAngles({20, 35, -10});
  child.SetLocalEulerAngles({5, 60, 15});
  for (Vector3 world : {Vector3{0, 0, 0}, Vector3{4, -2, 7}, Vector3{-1, 5, 0.5f}}) {
    child.SetPosition(world);
    EXPECT_TRUE(Near(child.Position(), world));
    // The child's own rotation takes part here too, since the point passes into the child's space
    // and back, not just the parent's.
    EXPECT_TRUE(Near(child.TransformPoint(child.InverseTransformPoint(world)), world));
  }
  Quaternion wanted = Quaternion::Euler(-30, 10, 45);
  child.SetRotation(wanted);
  EXPECT_TRUE(SameRotation(child.Rotation(), wanted));
  // Setting a world rotation has to solve for the local one, so that the parent's rotation times
  // the local rotation gives the wanted result.
  EXPECT_TRUE(SameRotation(parent.Rotation() * child.LocalRotation(), wanted));
  EXPECT_TRUE(Near(child.Forward(), wanted * Vector3::Forward()));
  // The two calls must undo each other, length included: (1, 2, 3) is not a unit vector and has to
  // come back unchanged.
  EXPECT_TRUE(Near(child.InverseTransformDirection(child.TransformDirection({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOneAsAsked) {
  Transform& parent = Make("Parent");
  parent.SetLocalPosition({5, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("Child");
  // The child has no parent yet, so this world pose is also its local pose, with scale 1.
  child.SetPosition({1, 1, 1});
  child.SetEulerAngles({0, 45, 0});

  child.SetParent(&parent, true);
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_TRUE(Near(child.Position(), {1, 1, 1}));
  EXPECT_TRUE(SameRotation(child.Rotation(), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(Near(child.LossyScale(), {1, 1, 1}));
  // Keeping a world scale of 1 under a parent scaled by 2 takes a local scale of 1 / 2.
  EXPECT_TRUE(Near(child.LocalScale(), {0.5f, 0.5f, 0.5f}));

  // A null parent lifts the child back to the top level, and the halved local scale must return to
  // 1 for the world pose to stay.
  child.SetParent(nullptr, true);
  EXPECT_TRUE(Near(child.Position(), {1, 1, 1}));
  EXPECT_TRUE(Near(child.LocalScale(), {1, 1, 1}));

  child.SetParent(&parent, false);
  EXPECT_TRUE(Near(child.LocalPosition(), {1, 1, 1}));
  // The kept local (1, 1, 1) now goes through the parent: doubled to (2, 2, 2), turned by 90
  // degrees to (2, 2, -2), then moved by (5, 0, 0).
  EXPECT_TRUE(Near(child.Position(), {7, 2, -2}));

  // A parent cannot move under its own child.
  parent.SetParent(&child, true);
  // The refused call must leave both links as they were: no parent above, and the child still
  // attached below.
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
}

// The physics layer and the blocks skip whatever shows the stamp they last saw: a change anywhere
// above must reach the bottom of the tree, and a change beside or below must not.
TEST_F(TransformTest, HierarchyStampRisesOnlyForChangesAlongTheChainAbove) {
  Transform& root = Make("Root");
  Transform& middle = Make("Middle");
  Transform& leaf = Make("Leaf");
  Transform& below = Make("Below");
  Transform& beside = Make("Beside");
  Transform& elsewhere = Make("Elsewhere");
  // The tree is now Root over Middle, Middle over Leaf and Beside, and Leaf over Below, while
  // Elsewhere stands alone.
  middle.SetParent(&root, false);
  leaf.SetParent(&middle, false);
  below.SetParent(&leaf, false);
  beside.SetParent(&middle, false);

  struct Change {
    const char* what;
    std::function<void()> make;
    bool leafSeesIt;
  };
  // The rows run in order on the same tree and build on each other. Once the middle hangs under
  // Elsewhere, that object's moves reach the leaf and the old root's no longer do; after
  // DetachChildren the middle's own moves do not either. Reordering rows changes their expected
  // results.
  const Change changes[] = {
      {"the root moves",
       [&] {
         root.SetLocalPosition({1, 0, 0});
       },
       true},
      {"the middle turns",
       [&] {
         middle.SetLocalEulerAngles({0, 30, 0});
       },
       true},
      {"the root is scaled",
       [&] {
         root.SetLocalScale({2, 2, 2});
       },
       true},
      {"the leaf itself moves",
       [&] {
         leaf.SetLocalPosition({0, 1, 0});
       },
       true},
      {"a sibling moves",
       [&] {
         beside.SetLocalPosition({0, 0, 1});
       },
       false},
      {"a child moves",
       [&] {
         below.SetLocalPosition({0, 0, 1});
       },
       false},
      {"an unrelated object moves",
       [&] {
         elsewhere.SetLocalPosition({3, 0, 0});
       },
       false},
      {"the middle goes under another object", [&] { middle.SetParent(&elsewhere, true); }, true},
      {"that object moves",
       [&] {
         elsewhere.SetLocalPosition({4, 0, 0});
       },
       true},
      {"the old root moves",
       [&] {
         root.SetLocalPosition({5, 0, 0});
       },
       false},
      {"the middle's children are let go", [&] { middle.DetachChildren(); }, true},
      {"the middle moves without them",
       [&] {
         middle.SetLocalPosition({6, 0, 0});
       },
       false},
  };
  for (const Change& change : changes) {
    // Both stamps are read afresh for each row, so a row is judged only by its own change.
    uint64_t leafBefore = leaf.HierarchyStamp();
    uint64_t belowBefore = below.HierarchyStamp();
    change.make();
    EXPECT_EQ(leaf.HierarchyStamp() != leafBefore, change.leafSeesIt) << change.what;
    // What the leaf sees, everything under it sees too.
    if (change.leafSeesIt) {
      // Checked only when the leaf sees the change, because the opposite does not hold: when Below
      // itself moves, its stamp may change while the leaf's must not.
      EXPECT_NE(below.HierarchyStamp(), belowBefore) << change.what;
    }
  }
}

TEST_F(TransformTest, RotateAndTranslateInSelfOrWorldSpace) {
  const float s = 0.5f, c = std::sqrt(3.0f) / 2;
  Transform& self = Make("Self");
  self.SetEulerAngles({0, 90, 0});
  // The flag true turns about the object's own axes. After the yaw of 90 this gives the same
  // forward as Euler(30, 90, 0), namely (0.866, -0.5, 0).
  self.Rotate({30, 0, 0}, true);
  EXPECT_TRUE(Near(self.Forward(), {c, -s, 0})) << "its own right is world -z: it pitches down";

  Transform& world = Make("World");
  world.SetEulerAngles({0, 90, 0});
  world.Rotate({30, 0, 0}, false);
  EXPECT_TRUE(Near(world.Forward(), {1, 0, 0})) << "a turn about world x leaves a forward along x alone";

  // The rotation is set back first because the Rotate call above left a pitch in it, which would
  // send the local step below the horizontal.
  self.SetEulerAngles({0, 90, 0});
  self.SetPosition({0, 0, 0});
  // In its own space +z is forward, which now points along world +x, so the step of 2 ends at (2,
  // 0, 0). The same vector with false then moves along world z.
  self.Translate({0, 0, 2}, true);
  EXPECT_TRUE(Near(self.Position(), {2, 0, 0}));
  self.Translate({0, 0, 2}, false);
  EXPECT_TRUE(Near(self.Position(), {2, 0, 2}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpAsAsked) {
  // The up that results equals the one asked for only when that is perpendicular to the view
  // direction, so the expected one is listed separately.
  struct Look {
    Vector3 target;
    Vector3 up;
    Vector3 expectedUp;
  };
  Transform& eye = Make("Eye");
  eye.SetPosition({1, 1, 1});
  // In the last row the view direction is (1, 1, 0) normalized. Taking the part along it out of
  // (0, 1, 0) leaves (-0.5, 0.5, 0), which points the same way as the expected (-1, 1, 0).
  for (const Look& l :
       {Look{{1, 1, 5}, Vector3::Up(), Vector3::Up()}, Look{{4, 1, 1}, Vector3::Up(), Vector3::Up()},
        Look{{1, 1, -3}, Vector3::Up(), Vector3::Up()}, Look{{1, 1, 5}, Vector3::Right(), Vector3::Right()},
        Look{{3, 3, 1}, Vector3::Up(), Vector3{-1, 1, 0}.Normalized()}}) {
    eye.LookAt(l.target, l.up);
    EXPECT_TRUE(Near(eye.Forward(), (l.target - eye.Position()).Normalized()));
    EXPECT_TRUE(Near(eye.Up(), l.expectedUp));
  }
  // Straight up or down there is no up to keep; forward must still be right.
  for (Vector3 target : {Vector3{1, 9, 1}, Vector3{1, -9, 1}}) {
    eye.LookAt(target);
    EXPECT_TRUE(Near(eye.Forward(), (target - eye.Position()).Normalized()));
  }
  // Looking at its own position leaves the rotation as it was.
  eye.SetEulerAngles({0, 30, 0});
  // The direction to the target has zero length here and cannot be normalized, so no new rotation
  // can be derived from it.
  eye.LookAt(eye.Position());
  EXPECT_TRUE(SameRotation(eye.Rotation(), Quaternion::Euler(0, 30, 0)));
}

}  // namespace
}  // namespace rubble
