#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "app/desktop/ShadowCasters.h"
#include "app/desktop/SkyCover.h"

namespace rubble::desktop {
namespace {

constexpr int kWidth = 90, kHeight = 160;
constexpr float kFov = 60, kNear = 0.3f, kFar = 300;

/// A camera as the renderer builds one, and the ray through a pixel centre for checking by hand.
struct TestCamera {
  Vector3 eye;
  Quaternion rotation;

  Mat4 ViewProjection() const {
    return Mat4::Perspective(kFov, static_cast<float>(kWidth) / kHeight, kNear, kFar) *
           Mat4::InverseRigid(eye, rotation);
  }
  Vector3 RayThrough(float px, float py) const {
    const float t = std::tan(kFov * std::numbers::pi_v<float> / 360);
    const float x = (px / kWidth * 2 - 1) * t * kWidth / kHeight, y = (py / kHeight * 2 - 1) * t;
    return rotation * Vector3{x, y, 1};
  }
};

/// An upright box, its centre and size.
struct TestBox {
  Vector3 centre, size;

  std::array<Vector3, 8> Corners() const {
    return BoxCorners(PrimitiveShape::Box, Mat4::TranslateRotateScale(centre, Quaternion::Identity(), size));
  }
  /// Whether the ray from `eye` along `ray` (camera depth 1 per unit) meets it between the planes.
  bool Hit(Vector3 eye, Vector3 ray) const {
    float enter = kNear, leave = kFar;
    const float o[3] = {eye.x, eye.y, eye.z}, d[3] = {ray.x, ray.y, ray.z};
    const float c[3] = {centre.x, centre.y, centre.z}, s[3] = {size.x, size.y, size.z};
    for (int a = 0; a < 3; ++a) {
      const float low = c[a] - s[a] / 2, high = c[a] + s[a] / 2;
      if (std::abs(d[a]) < 1e-9f) {
        if (o[a] < low || o[a] > high) return false;
        continue;
      }
      float t0 = (low - o[a]) / d[a], t1 = (high - o[a]) / d[a];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    return enter <= leave;
  }
};

std::vector<ScreenOutline> Outlines(const TestCamera& camera, const std::vector<TestBox>& boxes) {
  std::vector<ScreenOutline> outlines;
  for (const TestBox& box : boxes) {
    if (auto outline = DrawnOutline(box.Corners(), camera.ViewProjection(), kWidth, kHeight))
      outlines.push_back(*outline);
  }
  return outlines;
}

bool RowCoveredByHand(const TestCamera& camera, const std::vector<TestBox>& boxes, int row) {
  for (int column = 0; column < kWidth; ++column) {
    const Vector3 ray = camera.RayThrough(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
    if (std::none_of(boxes.begin(), boxes.end(), [&](const TestBox& b) { return b.Hit(camera.eye, ray); }))
      return false;
  }
  return true;
}

// The sky is left out below the row found: every pixel there must be covered by a box, and the row
// itself must have a pixel some box leaves, or the sky is drawn over more than it needs.
TEST(SkyCoverTest, TheSkyStartsAtTheFirstRowTheBoxesLeaveOpen) {
  const TestBox ground{{0, -0.5f, 100}, {400, 1, 400}};
  struct Case {
    const char* name;
    TestCamera camera;
    std::vector<TestBox> boxes;
    /// Where the row may be: the by-hand check below pins it down.
    int lowest, highest;
  };
  const TestBox wallAtTheBack{{0, 20, 250}, {400, 80, 20}};
  const TestCamera ahead{{0, 0, 0}, Quaternion::Identity()};
  const Case cases[] = {
      {"the ground, looking a little down", {{0, 5, -10}, Quaternion::Euler(10, 0, 0)}, {ground}, 1, kHeight - 1},
      {"the ground and a wall at the back",
       {{0, 5, -10}, Quaternion::Euler(10, 0, 0)},
       {ground, wallAtTheBack},
       1,
       kHeight - 1},
      {"the ground, turned and looking up", {{3, 2, -10}, Quaternion::Euler(-20, 35, 0)}, {ground}, 1, kHeight - 1},
      {"two walls meeting in the middle",
       ahead,
       {{{-5, 0, 10}, {10, 20, 1}}, {{5, 0, 10}, {10, 20, 1}}},
       kHeight,
       kHeight},
      {"two walls with a gap between them", ahead, {{{-5.2f, 0, 10}, {10, 20, 1}}, {{5.2f, 0, 10}, {10, 20, 1}}}, 0, 0},
      {"two walls a pixel or two apart", ahead, {{{-5.05f, 0, 10}, {10, 20, 1}}, {{5.05f, 0, 10}, {10, 20, 1}}}, 0, 0},
      {"one wall filling the view", ahead, {{{0, 0, 10}, {100, 100, 1}}}, kHeight, kHeight},
      {"nothing in view", ahead, {{{0, 0, -10}, {100, 100, 1}}}, 0, 0},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = FirstUncoveredRow(Outlines(c.camera, c.boxes), kWidth, kHeight);
    EXPECT_GE(row, c.lowest);
    EXPECT_LE(row, c.highest);
    for (int below = 0; below < row; ++below)
      ASSERT_TRUE(RowCoveredByHand(c.camera, c.boxes, below)) << "row " << below << " left without sky";
    if (row < kHeight) {
      EXPECT_FALSE(RowCoveredByHand(c.camera, c.boxes, row)) << "row " << row;
    }
  }
}

TEST(SkyCoverTest, ABoxTheNearPlaneCutsOnScreenCoversNothing) {
  const Mat4 viewProjection = Mat4::Perspective(kFov, static_cast<float>(kWidth) / kHeight, kNear, kFar) *
                              Mat4::InverseRigid({0, 0, 0}, Quaternion::Identity());
  // Around the eye every face is culled; one reaching past the near plane in view leaves the cut
  // open; one beyond the far plane or behind the eye is not drawn at all.
  const TestBox around{{0, 0, 0}, {4, 4, 4}}, cutInView{{0.1f, 0, 2}, {0.1f, 0.1f, 4}},
      beyond{{0, 0, 400}, {10, 10, 10}}, behind{{0, 0, -5}, {1, 1, 1}};
  for (const TestBox& box : {around, cutInView, beyond, behind})
    EXPECT_FALSE(DrawnOutline(box.Corners(), viewProjection, kWidth, kHeight).has_value());
  // The same box in front of the near plane is drawn whole.
  const TestBox inFront{{1, 0, 4}, {1, 1, 2}};
  EXPECT_TRUE(DrawnOutline(inFront.Corners(), viewProjection, kWidth, kHeight).has_value());
}

TEST(SkyCoverTest, ANarrowBoxWhollyPastTheNearPlaneIsNarrowerThanItsOutlineCanBe) {
  const Mat4 viewProjection = TestCamera{{0, 0, 0}, Quaternion::Identity()}.ViewProjection();
  const float eighth = static_cast<float>(kWidth) / 8;
  struct Case {
    const char* what;
    TestBox box;
    bool narrower;
  };
  const Case cases[] = {
      {"a small box ahead", {{0, 0, 20}, {1, 1, 1}}, true},
      {"a small box far ahead and a little aside", {{3, 0, 60}, {1, 1, 1}}, true},
      {"a wide box ahead", {{0, 0, 20}, {30, 1, 1}}, false},
      {"a small box cut by the near plane", {{0, 0, kNear}, {1, 1, 1}}, false},
      {"a small box behind the camera", {{0, 0, -20}, {1, 1, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<Vector3, 8> corners = c.box.Corners();
    EXPECT_EQ(SurelyNarrowerThan(corners, viewProjection, kWidth, eighth), c.narrower);
    // Never narrower than an outline it stands for.
    if (c.narrower) {
      if (std::optional<ScreenOutline> outline = DrawnOutline(corners, viewProjection, kWidth, kHeight)) {
        auto [left, right] =
            std::minmax_element(outline->begin(), outline->end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
        EXPECT_LT(right->x - left->x, eighth);
      }
    }
  }
}

}  // namespace
}  // namespace rubble::desktop
