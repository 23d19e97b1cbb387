#include <gtest/gtest.h>

#include "app/desktop/ShadowCasters.h"

namespace rubble::desktop {
namespace {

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

}  // namespace
}  // namespace rubble::desktop
