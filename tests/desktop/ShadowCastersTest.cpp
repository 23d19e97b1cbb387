/*
 * Checks the geometry that keeps shadow drawing small: which shapes need to cast, how large a box
 * the shadow map must cover, which shapes its shadows can reach, and which screen rectangles have
 * to be shaded. Heights are measured in the world, while a LightBox lies in the sun's space, with
 * x and y across the light and z growing away from the sun. The functions are fed plain numbers,
 * so no window or graphics context is needed. The merging tests compare results pixel by pixel as
 * well as by count, since a lost pixel would be a hole in a shadow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <optional>
#include <random>
#include <vector>

#include "app/desktop/ShadowCasters.h"

namespace rubble::desktop {
namespace {

// The spans come from the shape's size and its model matrix together: the box is 1 tall about its
// centre at -0.5, so -1 to 0, and the unscaled capsule is 2 tall about 3, so 2 to 4.
TEST(ShadowCastersTest, HeightSpanFollowsScaleAndTurn) {
  // The level's ground: a box 400 x 1 x 400 whose top is at 0.
  HeightSpan ground = HeightSpanOf(PrimitiveShape::Box,
                                   Mat4::TranslateRotateScale({0, -0.5f, 100}, Quaternion::Identity(), {400, 1, 400}));
  EXPECT_FLOAT_EQ(ground.bottom, -1);
  EXPECT_FLOAT_EQ(ground.top, 0);
  HeightSpan capsule =
      HeightSpanOf(PrimitiveShape::Capsule, Mat4::TranslateRotateScale({0, 3, 0}, Quaternion::Identity(), {1, 1, 1}));
  EXPECT_FLOAT_EQ(capsule.bottom, 2);
  EXPECT_FLOAT_EQ(capsule.top, 4);
  // A unit cube on its edge reaches half its diagonal up and down.
  HeightSpan turned =
      HeightSpanOf(PrimitiveShape::Box, Mat4::TranslateRotateScale({0, 0, 0}, Quaternion::Euler(45, 0, 0), {1, 1, 1}));
  EXPECT_NEAR(turned.top, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(turned.bottom, -std::sqrt(0.5f), 1e-4f);
}

// A shape may skip casting when nothing else reaches below its top, since its shadow would then
// fall on nothing. Sinking by 0.02 is tolerated, so resting blocks don't turn the ground into a
// caster, but 0.5 is not. Of two shapes spanning 0 to 1 each reaches below the other's top, so
// both cast. The result has one entry per span, hence empty for no spans.
TEST(ShadowCastersTest, OnlyAGroundUnderEverythingCastsNothing) {
  struct Case {
    const char* name;
    std::vector<HeightSpan> spans;
    std::vector<bool> casts;
  };
  const Case cases[] = {
      {"ground, ball resting, block sunk a little", {{-1, 0}, {0, 1}, {-0.02f, 2}}, {false, true, true}},
      {"something in a pit below the ground's top", {{-1, 0}, {-0.5f, 0.5f}}, {true, true}},
      {"two shapes side by side at the same height", {{0, 1}, {0, 1}}, {true, true}},
      {"one shape alone", {{0, 1}}, {false}},
      {"none", {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CastsOnOthers(c.spans), c.casts) << c.name;
}

TEST(ShadowCastersTest, WhatSinksIntoTheGroundLeavesItACasterOfNothing) {
  // The ground, its top at 0, and over it a block resting on it and one more shape: whatever that
  // shape does below the ground's top, the ground still shades nothing and the block still casts.
  const HeightSpan ground{-1, 0}, block{-0.001f, 1};
  const struct {
    const char* name;
    HeightSpan other;
  } cases[] = {
      {"a splinter fallen through the ground", {-2.1f, -1.9f}},
      {"a heavy bomb sunk into it", {-0.26f, 1.26f}},
      {"a block lifted off it", {2, 3}},
  };
  for (const auto& c : cases) {
    // The spans are lifted to the ground's top before the question is asked; the ground itself
    // goes in as it is.
    const std::vector<bool> casts = CastsOnOthers({ground, AboveGround(block, 0), AboveGround(c.other, 0)});
    EXPECT_FALSE(casts[0]) << c.name;
    EXPECT_TRUE(casts[1]) << c.name;
    // Without the ground's top the splinter and the bomb would reach under the ground.
    EXPECT_EQ(CastsOnOthers({ground, block, c.other})[0], c.other.bottom < -0.05f) << c.name;
  }
  // A span wholly below the ground's top has even its top raised to 0; one that straddles it keeps
  // its top.
  EXPECT_FLOAT_EQ(AboveGround({-2.1f, -1.9f}, 0).top, 0);
  EXPECT_FLOAT_EQ(AboveGround({-0.26f, 1.26f}, 0).bottom, 0);
  EXPECT_FLOAT_EQ(AboveGround({-0.26f, 1.26f}, 0).top, 1.26f);
}

TEST(ShadowCastersTest, ShadowMapFitsTheCastersNearTheCamera) {
  const LightBox reach{{-10, -10, 0}, {10, 10, 0}};
  struct Case {
    const char* name;
    std::vector<LightBox> casters;
    std::optional<LightBox> fit;
  };
  const Case cases[] = {
      {"no casters", {}, std::nullopt},
      {"only a caster far away", {{{50, 50, 0}, {52, 52, 1}}}, std::nullopt},
      {"sides out to the next step", {{{0.5f, -3.2f, 5}, {1.1f, 2.5f, 6}}}, LightBox{{0, -4, 5}, {2, 4, 6}}},
      {"cut to the reach, deep enough for all it holds",
       {{{8.5f, 0, 0}, {14, 1, 2}}, {{-1, -1, 3}, {0, 0, 4}}},
       LightBox{{-2, -2, 0}, {10, 2, 4}}},
      {"a far caster widens nothing",
       {{{0, 0, 1}, {1, 1, 2}}, {{50, 50, -100}, {51, 51, 100}}},
       LightBox{{0, 0, 1}, {2, 2, 2}}},
  };
  for (const Case& c : cases) {
    std::optional<LightBox> fit = FitShadowMap(c.casters, reach, 2);
    // This must stop the test on a mismatch, because both optionals are read below once fit is
    // known to hold a value.
    ASSERT_EQ(fit.has_value(), c.fit.has_value()) << c.name;
    if (!fit) continue;
    for (auto [got, want] : {std::pair{fit->min, c.fit->min}, std::pair{fit->max, c.fit->max}}) {
      EXPECT_FLOAT_EQ(got.x, want.x) << c.name;
      EXPECT_FLOAT_EQ(got.y, want.y) << c.name;
      EXPECT_FLOAT_EQ(got.z, want.z) << c.name;
    }
  }
}

// The box in the sun's space is cut to the ground's heights, and the rectangle must hold what
// remains of it on screen. When nothing remains, or what remains is out of view, there is no
// rectangle.
TEST(ShadowCastersTest, GroundOnScreenCoversOnlyTheGroundInTheBox) {
  // A camera above the ground looking ahead and down at a 100 x 100 screen; the sun's space is the
  // world's own, so the boxes stand upright and cut the ground's slab (heights -1 to 0) squarely.
  constexpr int kSize = 100;
  const Vector3 eye{0, 5, -10};
  const Mat4 viewProjection = Mat4::Perspective(60, 1, 0.3f, 500) *
                              Mat4::InverseRigid(eye, Quaternion::LookRotation(Vector3{0, -0.5f, 1}.Normalized()));
  const Mat4 same;
  // Projects a world point to pixels with y upward, dividing by w as the graphics card does, to
  // give the test its own answer to compare with.
  auto onScreen = [&](Vector3 p) {
    Vector3 clip = viewProjection.TransformPoint(p);
    float w = viewProjection.At(3, 0) * p.x + viewProjection.At(3, 1) * p.y + viewProjection.At(3, 2) * p.z +
              viewProjection.At(3, 3);
    return Vector2{(clip.x / w * 0.5f + 0.5f) * kSize, (clip.y / w * 0.5f + 0.5f) * kSize};
  };

  std::optional<PixelRect> cut = GroundOnScreen({{-1, -1, 9}, {1, 3, 11}}, same, -1, 0, viewProjection, kSize, kSize);
  ASSERT_TRUE(cut.has_value());
  // The box reaches from -1 to 3, but the ground ends at 0, so these eight corners bound the part
  // that counts.
  for (float x : {-1.0f, 1.0f}) {
    for (float y : {-1.0f, 0.0f}) {
      for (float z : {9.0f, 11.0f}) {
        Vector2 p = onScreen({x, y, z});
        EXPECT_LE(cut->x0, p.x);
        EXPECT_GE(cut->x1, p.x);
        EXPECT_LE(cut->y0, p.y);
        EXPECT_GE(cut->y1, p.y);
      }
    }
  }
  // The box's upper part is not ground: it shows higher on screen and is left out.
  EXPECT_LT(static_cast<float>(cut->y1), onScreen({0, 3, 9}).y);

  EXPECT_FALSE(GroundOnScreen({{-1, 1, 9}, {1, 3, 11}}, same, -1, 0, viewProjection, kSize, kSize))
      << "above the ground";
  EXPECT_FALSE(GroundOnScreen({{200, -1, 9}, {202, 3, 11}}, same, -1, 0, viewProjection, kSize, kSize))
      << "off to the side";
  // This box runs from z -30 to 11 with the eye at -10, so part of it lies behind the eye, where
  // dividing by w gives no usable pixel. The answer falls back to the full screen, with x1 and y1
  // one past the last pixel.
  std::optional<PixelRect> behind =
      GroundOnScreen({{-1, -1, -30}, {1, 3, 11}}, same, -1, 0, viewProjection, kSize, kSize);
  ASSERT_TRUE(behind.has_value());
  EXPECT_EQ(behind->x0, 0);
  EXPECT_EQ(behind->y0, 0);
  EXPECT_EQ(behind->x1, kSize);
  EXPECT_EQ(behind->y1, kSize);
}

// A shape is reached when a caster in the map overlaps it across the light, give or take the
// margin of 0.1, and the shape isn't wholly nearer the sun. With a caster ending at x 1, a shape
// starting at 1.05 is still reached and one at 1.5 is not. A caster left out of the map reaches
// nothing, not even itself.
TEST(ShadowCastersTest, OnlyWhatAShadowInTheMapReachesIsLookedUp) {
  struct Case {
    const char* name;
    std::vector<LightBox> casters;
    std::vector<bool> inMap, reached;
  };
  const Case cases[] = {
      {"in the map, it shades its own far side", {{{0, 0, 0}, {1, 1, 1}}}, {true}, {true}},
      {"under a caster in the map",
       {{{0, 0, 0}, {1, 1, 1}}, {{0.5f, 0.5f, 2}, {3, 3, 4}}},
       {true, false},
       {true, true}},
      {"beside a caster, within the margin",
       {{{0, 0, 0}, {1, 1, 1}}, {{1.05f, 0, 2}, {3, 1, 4}}},
       {true, false},
       {true, true}},
      {"beside a caster, past the margin",
       {{{0, 0, 0}, {1, 1, 1}}, {{1.5f, 0, 2}, {3, 1, 4}}},
       {true, false},
       {true, false}},
      {"nearer the sun than the caster",
       {{{0, 0, 5}, {1, 1, 6}}, {{0, 0, 2}, {1, 1, 4}}},
       {true, false},
       {true, false}},
      {"under a caster left out of the map",
       {{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 2}, {1, 1, 4}}},
       {false, false},
       {false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReachedByShadows(c.casters, c.inMap, 0.1f), c.reached) << c.name;
}

TEST(ShadowCastersTest, ALongBoxTurnedAcrossTheMapOverlapsOnlyWhereItLies) {
  // A thin box 40 long along the diagonal of the sun's space, seen straight down its light: its
  // LightBox is a 28 x 28 square, though the box itself is a narrow strip.
  const Mat4 lightView = Mat4::InverseRigid({0, 0, 0}, Quaternion::Identity());
  const Mat4 model = Mat4::TranslateRotateScale({0, 0, 0}, Quaternion::Euler(0, 0, 45), {40, 1, 1});
  const std::array<Vector3, 8> corners = BoxCorners(PrimitiveShape::Box, model);
  // Whichever diagonal the turn takes it along.
  const float side = model.TransformPoint({0.5f, 0, 0}).y > 0 ? 1.0f : -1.0f;
  auto square = [](float x, float y) { return LightBox{{x - 2, y - 2, -1}, {x + 2, y + 2, 1}}; };
  // Both squares lie inside the strip's LightBox, which reaches about 14.5 each way. The strip is
  // only half a unit wide to each side of its diagonal, so the square across from it is missed by
  // more than 11 units. Only the test on the real corners can tell the two apart.
  const LightBox offDiagonal = square(10, -10 * side), onDiagonal = square(10, 10 * side);
  EXPECT_TRUE(LightBoxOf(corners, lightView).OverlapsAcross(offDiagonal));
  EXPECT_FALSE(OverlapsAcross(corners, lightView, offDiagonal));
  EXPECT_TRUE(OverlapsAcross(corners, lightView, onDiagonal));
  // This square is in line with the strip but past its end: the strip reaches 20 from the centre,
  // the square's nearest corner is about 41 away.
  EXPECT_FALSE(OverlapsAcross(corners, lightView, square(31, 31 * side)));
}

// Two rectangles merge when their common bounds have no more area than the two added up.
// Overlapping much, 12 * 10 = 120 is below 200; side by side, 200 equals 200 and still merges;
// with corners touching, 19 * 19 = 361 is above 200 and they stay apart. In the last case the
// merged pair goes on to merge with the third.
TEST(ShadowCastersTest, OverlappingShadowRectsMergeWhenThatShadesNoMorePixels) {
  struct Case {
    const char* name;
    std::vector<PixelRect> rects;
    size_t left;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"one inside another", {{2, 2, 5, 5}, {0, 0, 10, 10}}, 1},
      {"the same twice", {{0, 0, 10, 10}, {0, 0, 10, 10}}, 1},
      {"far apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, 2},
      {"overlapping much", {{0, 0, 10, 10}, {2, 0, 12, 10}}, 1},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 1},
      {"corners just touching", {{0, 0, 10, 10}, {9, 9, 19, 19}}, 2},
      {"a merge that takes in a third", {{0, 0, 10, 10}, {0, 5, 15, 12}, {5, 0, 15, 10}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PixelRect> merged = MergeOverlapping(c.rects);
    EXPECT_EQ(merged.size(), c.left);
    // The ends x1 and y1 are exclusive, so rectangles side by side share no pixel.
    auto inAny = [](const std::vector<PixelRect>& rects, int x, int y) {
      return std::any_of(rects.begin(), rects.end(),
                         [&](const PixelRect& r) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; });
    };
    int64_t before = 0, after = 0;
    for (const PixelRect& r : c.rects)
      before += static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
    for (const PixelRect& r : merged)
      after += static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
    // Areas are summed per rectangle, so a pixel under two of them counts twice, as it would be
    // shaded twice.
    EXPECT_LE(after, before);
    // The cases reach no further than 60, so 64 pixels each way cover them whole.
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        ASSERT_TRUE(!inAny(c.rects, x, y) || inAny(merged, x, y)) << x << "," << y;
      }
    }
  }
}

TEST(ShadowCastersTest, ManyShadowRectsMergeUntilNoPairIsLeftThatWould) {
  // Crowds of rectangles, as a wall of blocks casts: clustered, nested, side by side and apart.
  std::mt19937 random(11);
  for (int crowd = 0; crowd < 4; ++crowd) {
    SCOPED_TRACE(crowd);
    constexpr int kSide = 300;
    // Sizes go up to 10, 40, 70 and 100 in turn, from scattered rectangles to heavily nested ones.
    // The checks below hold for whatever rectangles are drawn, so they don't depend on how a
    // standard library spreads its random numbers.
    std::uniform_int_distribution<int> at(0, kSide - 1), size(1, 10 + 30 * crowd);
    std::vector<PixelRect> rects;
    for (int i = 0; i < 400; ++i) {
      const int x = at(random), y = at(random);
      // Cutting at kSide keeps paint inside its grid. A start is at most 299 and a size at least
      // 1, so no rectangle comes out empty.
      rects.push_back({x, y, std::min(kSide, x + size(random)), std::min(kSide, y + size(random))});
    }
    const std::vector<PixelRect> merged = MergeOverlapping(rects);
    auto area = [](const PixelRect& r) { return static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0); };
    for (size_t i = 0; i < merged.size(); ++i) {
      for (size_t j = i + 1; j < merged.size(); ++j) {
        const PixelRect& a = merged[i];
        const PixelRect& b = merged[j];
        const PixelRect bounds{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        // Strictly greater, because equal areas merge too. A pair that fails here means merging
        // stopped early, for instance without trying a grown rectangle against earlier ones again.
        ASSERT_GT(area(bounds), area(a) + area(b)) << i << " and " << j << " would still merge";
      }
    }
    std::vector<int> before(kSide * kSide), after(kSide * kSide);
    auto paint = [&](const std::vector<PixelRect>& from, std::vector<int>& into) {
      int64_t total = 0;
      for (const PixelRect& r : from) {
        total += area(r);
        for (int y = r.y0; y < r.y1; ++y) {
          for (int x = r.x0; x < r.x1; ++x)
            into[static_cast<size_t>(y * kSide + x)] = 1;
        }
      }
      return total;
    };
    // Besides giving the totals, these calls fill the two grids the loop below reads. Each writes
    // to its own grid, so the order they run in doesn't matter.
    EXPECT_LE(paint(merged, after), paint(rects, before));
    for (size_t p = 0; p < before.size(); ++p)
      ASSERT_TRUE(!before[p] || after[p]) << "pixel " << p << " lost its shadow";
  }
}

}  // namespace
}  // namespace rubble::desktop
