/*
 * Checks how see-through shapes, handed over from back to front, are reordered so that shapes of
 * one kind can share a draw without changing which of two overlapping shapes is drawn first. The
 * screen bounds that decide this come from BoundsOnScreen, tested separately below with a simple
 * view.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/desktop/SeeThroughOrder.h"

namespace rubble::desktop {
namespace {

// Given farthest first: glass (kind 0) and flying bits (kind 1) taking turns.
TEST(SeeThroughOrderTest, ShapesShareADrawUnlessOneBetweenOverlapsThem) {
  const int glass = 0, bit = 0;
  const DrawKind kGlass{&glass, 0}, kBit{&bit, 1};
  auto at = [](float x, float y) { return std::optional<ScreenBounds>{{x, y, x + 0.1f, y + 0.1f}}; };
  // Empty bounds count as overlapping everything, so no shape may be moved past one that has them.
  const std::optional<ScreenBounds> anywhere;
  struct Case {
    const char* name;
    std::vector<DrawKind> kinds;
    std::vector<std::optional<ScreenBounds>> bounds;
    std::vector<size_t> order;
  };
  // The order lists indices into kinds. In the first case glass 2 touches nothing of bit 1 and
  // moves ahead of it, making two draws out of four. In the second, bit 1 spans 0.05 to 0.15 and
  // glass 2 starts at 0.12, so it must stay behind the bit in the order.
  const Case cases[] = {
      {"apart: one draw of each kind",
       {kGlass, kBit, kGlass, kBit},
       {at(0, 0), at(0.5f, 0), at(0, 0.5f), at(0.5f, 0.5f)},
       {0, 2, 1, 3}},
      {"a bit in front of the glass after it keeps its place",
       {kGlass, kBit, kGlass},
       {at(0, 0), at(0.05f, 0.05f), at(0.12f, 0.12f)},
       {0, 1, 2}},
      {"the glass behind the bit only needs to stay ahead of it",
       {kGlass, kBit, kGlass},
       {at(0, 0), at(0.05f, 0.05f), at(0.5f, 0.5f)},
       {0, 2, 1}},
      {"a shape about the eye may be anywhere",
       {kGlass, kBit, kGlass},
       {at(0, 0), anywhere, at(0.5f, 0.5f)},
       {0, 1, 2}},
      {"past a clear draw to one further back",
       {kGlass, kBit, kBit, kGlass},
       {at(0, 0), at(0.5f, 0), at(0.5f, 0.5f), at(-0.5f, -0.5f)},
       {0, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SeeThroughOrder(c.kinds, c.bounds), c.order);
  }
}

TEST(SeeThroughOrderTest, BoundsCoverTheBoxAndGiveUpBehindTheEye) {
  // Looking down +z with no perspective: x and y as they are, w = z.
  Mat4 view;
  view.At(3, 3) = 0;
  view.At(3, 2) = 1;
  std::array<Vector3, 8> corners;
  // The bits of i pick each corner of a box with x from -1 to 1, y from 1 to 2 and z from 2 to 4.
  // Dividing by z puts the widest x at the near face, 1 / 2, the lowest y at the far one, 1 / 4,
  // and the highest y at the near one, 2 / 2.
  for (size_t i = 0; i < corners.size(); ++i)
    corners[i] = {i & 1 ? 1.0f : -1.0f, i & 2 ? 2.0f : 1.0f, i & 4 ? 4.0f : 2.0f};
  const std::optional<ScreenBounds> bounds = BoundsOnScreen(corners, view);
  ASSERT_TRUE(bounds);
  EXPECT_FLOAT_EQ(bounds->x0, -0.5f);
  EXPECT_FLOAT_EQ(bounds->x1, 0.5f);
  EXPECT_FLOAT_EQ(bounds->y0, 0.25f);
  EXPECT_FLOAT_EQ(bounds->y1, 1.0f);
  // One corner with a negative w is enough to give no bounds at all.
  corners[0].z = -1;
  EXPECT_FALSE(BoundsOnScreen(corners, view));
}

}  // namespace
}  // namespace rubble::desktop
