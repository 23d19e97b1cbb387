#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "app/desktop/BurstBits.h"
#include "app/desktop/LineStrip.h"
#include "app/desktop/Meshes.h"

namespace rubble::desktop {
namespace {

// Drawn shapes must fill the same space as the colliders of the same name, and face outward so
// that culling keeps their outsides.
TEST(GeometryTest, PrimitivesMatchTheirCollidersAndFaceOutward) {
  struct Case {
    PrimitiveShape shape;
    Vector3 halfExtents;
  };
  const Case cases[] = {{PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}},  {PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}},
                        {PrimitiveShape::Capsule, {0.5f, 1, 0.5f}}, {PrimitiveShape::Cylinder, {0.5f, 1, 0.5f}},
                        {PrimitiveShape::Quad, {0.5f, 0.5f, 0}},    {PrimitiveShape::Ring, {0.5f, 0.5f, 0}},
                        {PrimitiveShape::Arrow, {0.5f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    for (int sides : kRoundDetails) {
      SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << ", " << sides << " sides");
      MeshData mesh = BuildPrimitive(c.shape, sides);
      ASSERT_FALSE(mesh.indices.empty());
      Vector3 high{-1e9f, -1e9f, -1e9f};
      for (const MeshVertex& v : mesh.vertices) {
        high = {std::max(high.x, std::abs(v.position.x)), std::max(high.y, std::abs(v.position.y)),
                std::max(high.z, std::abs(v.position.z))};
        EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4f);
      }
      EXPECT_NEAR(high.x, c.halfExtents.x, 1e-4f) << static_cast<int>(c.shape);
      EXPECT_NEAR(high.y, c.halfExtents.y, 1e-4f) << static_cast<int>(c.shape);
      EXPECT_NEAR(high.z, c.halfExtents.z, 1e-4f) << static_cast<int>(c.shape);
      for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                d = mesh.vertices[mesh.indices[i + 2]].position;
        Vector3 face = Vector3::Cross(b - a, d - a);
        // Outward: away from the centre, or along a flat shape's -z normal.
        Vector3 out = IsFlat(c.shape) ? Vector3{0, 0, -1} : (a + b + d);
        EXPECT_GT(Vector3::Dot(face, out), 0) << static_cast<int>(c.shape) << " triangle " << i / 3;
      }
    }
  }
}

// Every triangle of a round shape shows some of its surface, once: none without area (the slivers
// at a pole or where the normals turn), and together they cover about the true surface.
TEST(GeometryTest, RoundShapesCoverTheirSurfaceOnceWithoutSlivers) {
  constexpr float pi = std::numbers::pi_v<float>;
  struct Case {
    PrimitiveShape shape;
    float area;
  };
  // Diameter 1; the capsule and the cylinder 2 high.
  const Case cases[] = {
      {PrimitiveShape::Sphere, pi}, {PrimitiveShape::Capsule, 2 * pi}, {PrimitiveShape::Cylinder, 2.5f * pi}};
  for (const Case& c : cases) {
    for (int sides : kRoundDetails) {
      SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << ", " << sides << " sides");
      MeshData mesh = BuildPrimitive(c.shape, sides);
      float area = 0;
      for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                d = mesh.vertices[mesh.indices[i + 2]].position;
        const float triangle = Vector3::Cross(b - a, d - a).Magnitude() / 2;
        EXPECT_GT(triangle, 1e-6f) << "triangle " << i / 3;
        area += triangle;
      }
      EXPECT_LE(area, c.area);
      // Coarser shapes lie further inside: about as far as their polygon lies inside its circle,
      // whose sides are cos(pi / n) of the way out, each way across a face.
      const float inside = std::cos(pi / static_cast<float>(sides));
      EXPECT_GT(area, inside * inside * c.area);
    }
  }
}

// A round shape drawn with fewer sides must still keep its outline within half a pixel, and a
// larger outline never gets fewer sides than a smaller one.
TEST(GeometryTest, RoundShapesGetTheSidesTheirSizeOnScreenNeeds) {
  const size_t coarsest = std::size(kRoundDetails) - 1;
  EXPECT_EQ(RoundDetailFor(0), coarsest);
  EXPECT_EQ(RoundDetailFor(-3), coarsest);
  EXPECT_EQ(RoundDetailFor(std::numeric_limits<float>::infinity()), 0u);
  EXPECT_EQ(RoundDetailFor(500), 0u);
  size_t previous = coarsest;
  for (float radius = 0; radius <= 60; radius += 0.25f) {
    const size_t detail = RoundDetailFor(radius);
    EXPECT_LE(detail, previous) << radius;
    previous = detail;
    if (detail == 0) continue;  // the finest is all there is for the largest
    const float sides = static_cast<float>(kRoundDetails[detail]);
    EXPECT_LE(radius * (1 - std::cos(std::numbers::pi_v<float> / sides)), 0.5f) << radius;
  }
  EXPECT_EQ(previous, 0u);
}

TEST(GeometryTest, LineStripIsWideAndFacesTheEye) {
  // A line along x seen from straight above spreads along z, half the width each side.
  std::vector<Vector3> strip = LineStrip({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.2f, {1, 10, 0});
  ASSERT_EQ(strip.size(), 6u);
  for (size_t i = 0; i < strip.size(); i += 2) {
    EXPECT_NEAR(std::abs(strip[i].z - strip[i + 1].z), 0.2f, 1e-5f);
    EXPECT_NEAR(strip[i].y, 0, 1e-5f);
    EXPECT_NEAR(strip[i].x, static_cast<float>(i / 2), 1e-5f);
  }
  // Repeated points keep the side they had rather than collapsing.
  std::vector<Vector3> repeated = LineStrip({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0.2f, {1, 10, 0});
  EXPECT_NEAR(Vector3::Distance(repeated[4], repeated[5]), 0.2f, 1e-5f);
  EXPECT_TRUE(LineStrip({{0, 0, 0}}, 0.2f, {0, 10, 0}).empty());
}

TEST(GeometryTest, HalfStripsRunFromEachEdgeToTheMiddle) {
  const std::vector<Vector3> strip = LineStrip({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.2f, {1, 10, 0});
  const std::vector<EdgeVertex> halves = HalfStrips(strip);
  ASSERT_EQ(halves.size(), 12u);
  for (size_t i = 0; i < 3; ++i) {
    const Vector3 middle = (strip[2 * i] + strip[2 * i + 1]) * 0.5f;
    for (size_t side : {0, 1}) {
      const EdgeVertex& edge = halves[side * 6 + 2 * i];
      const EdgeVertex& centre = halves[side * 6 + 2 * i + 1];
      EXPECT_EQ(edge.position, strip[2 * i + side]);
      EXPECT_EQ(edge.edge, 1);
      EXPECT_LT(Vector3::Distance(centre.position, middle), 1e-6f);
      EXPECT_EQ(centre.edge, 0);
    }
  }
  EXPECT_TRUE(HalfStrips({}).empty());
}

TEST(GeometryTest, BurstBitsAreTheSameEachFrameAndShrinkAway) {
  const BurstRecipe recipe{BurstKind::Bits, 12, {0, 1, 0}, 6, 0.2f, 0.6f};
  auto early = BurstBits(42, recipe, 0.1f);
  ASSERT_EQ(early.size(), 12u);
  EXPECT_EQ(BurstBits(42, recipe, 0.1f)[5].position, early[5].position);
  EXPECT_NE(BurstBits(43, recipe, 0.1f)[5].position, early[5].position);
  auto late = BurstBits(42, recipe, 0.5f);
  for (size_t i = 0; i < early.size(); ++i) {
    EXPECT_LE(Vector3::Distance(early[i].position, {0, 1, 0}), 6 * 0.1f + 0.05f);
    EXPECT_LT(late[i].scale.x, early[i].scale.x);
  }
}

// Every kind of burst is drawn from its age alone and is gone at its lifetime: nothing of it is
// left to draw or keep afterwards.
TEST(GeometryTest, EveryKindOfBurstEndsAtItsLifetime) {
  struct Case {
    const char* name;
    PrimitiveShape shape;
    bool fades;  // grows see-through towards its end
  };
  const Case cases[] = {{"", PrimitiveShape::Box, false},        {"splinters", PrimitiveShape::Box, false},
                        {"shards", PrimitiveShape::Quad, false}, {"dust", PrimitiveShape::Sphere, true},
                        {"flash", PrimitiveShape::Sphere, true}, {"fireball", PrimitiveShape::Sphere, true},
                        {"smoke", PrimitiveShape::Sphere, true}, {"stars", PrimitiveShape::Sphere, false},
                        {"unknown", PrimitiveShape::Box, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BurstRecipe recipe{BurstKindNamed(c.name), 8, {0, 2, 0}, 4, 0.3f, 0.8f};
    const auto first = BurstBits(7, recipe, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().shape, c.shape);
    EXPECT_EQ(first.size(), recipe.kind == BurstKind::Flash ? 1u : 8u);
    const auto nearEnd = BurstBits(7, recipe, 0.79f);
    ASSERT_EQ(nearEnd.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      if (c.fades) {
        EXPECT_LT(nearEnd[i].opacity, 0.1f);
      } else {
        EXPECT_LT(nearEnd[i].scale.Magnitude(), first[i].scale.Magnitude() * 0.1f);
      }
    }
    for (float after : {0.8f, 0.81f, 5.0f})
      EXPECT_TRUE(BurstBits(7, recipe, after).empty()) << after;
  }
}

}  // namespace
}  // namespace rubble::desktop
