#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "app/desktop/BoxFaces.h"
#include "app/desktop/Mat4.h"

namespace rubble::desktop {
namespace {

Vector3 Placed(const Mat4& model, Vector3 p) {
  return model.TransformPoint(p);
}

/// The faces of the box `model` places whose triangles turn their fronts to `eye` (or, with no
/// eye, to `direction`), found from the drawn triangles themselves, and those seen edge-on, which
/// may go either way.
struct Facing {
  BoxFaceSet front = 0, edgeOn = 0;
};
Facing FrontFaces(const Mat4& model, const Vector3* eye, Vector3 direction) {
  const MeshData box = BoxFaces(kAllBoxFaces);
  Facing facing;
  for (size_t i = 0; i < box.indices.size(); i += 3) {
    const Vector3 a = Placed(model, box.vertices[box.indices[i]].position),
                  b = Placed(model, box.vertices[box.indices[i + 1]].position),
                  c = Placed(model, box.vertices[box.indices[i + 2]].position);
    const Vector3 towards = (eye ? *eye - a : direction).Normalized();
    const float along = Vector3::Dot(Vector3::Cross(b - a, c - a).Normalized(), towards);
    const auto face = static_cast<BoxFaceSet>(1u << (i / 6));
    if (along > 0) facing.front |= face;
    if (std::abs(along) < 1e-4f) facing.edgeOn |= face;
  }
  return facing;
}

void ExpectFaces(BoxFaceSet kept, const Facing& facing) {
  EXPECT_EQ(kept & ~facing.edgeOn, facing.front & ~facing.edgeOn);
}

// The faces kept for a camera or the sun are exactly those whose triangles face it: culling them
// would have kept the same, and none is missing.
TEST(BoxFacesTest, FacesKeptAreThoseFacingTheViewer) {
  const Mat4 models[] = {Mat4{},
                         Mat4::TranslateRotateScale({3, 1, -2}, Quaternion::Euler(20, 35, -10), {2, 0.5f, 1.5f}),
                         Mat4::TranslateRotateScale({-1, 4, 6}, Quaternion::Euler(0, 90, 0), {0.4f, 3, 0.4f})};
  const Vector3 eyes[] = {{0, 0, -10}, {5, 7, -9}, {-8, -3, 12}, {0.2f, 30, 0}, {3, 1, -2}};
  const Vector3 directions[] = {{-0.45f, 1, -0.55f}, {0, 0, 1}, {1, -2, 0.3f}};
  for (size_t m = 0; m < std::size(models); ++m) {
    for (const Vector3& eye : eyes) {
      SCOPED_TRACE(testing::Message() << "model " << m << ", eye " << eye.x << "," << eye.y << "," << eye.z);
      ExpectFaces(FacesSeenFrom(models[m], eye), FrontFaces(models[m], &eye, {}));
    }
    for (const Vector3& direction : directions) {
      SCOPED_TRACE(testing::Message() << "model " << m << ", towards " << direction.x << "," << direction.y << ","
                                      << direction.z);
      ExpectFaces(FacesTowards(models[m], direction), FrontFaces(models[m], nullptr, direction));
    }
  }
  // From inside a box nothing of it faces the camera.
  EXPECT_EQ(FacesSeenFrom(models[1], {3, 1, -2}), 0);
}

TEST(BoxFacesTest, ABoxOfSomeFacesHasTheirTrianglesOnly) {
  const MeshData box = BuildPrimitive(PrimitiveShape::Box);
  for (size_t set = 0; set < kBoxFaceSets; ++set) {
    const MeshData some = BoxFaces(static_cast<BoxFaceSet>(set));
    const auto faces = static_cast<size_t>(std::popcount(set));
    ASSERT_EQ(some.indices.size(), 6 * faces) << set;
    ASSERT_EQ(some.vertices.size(), 4 * faces) << set;
    // Each triangle is one of the whole box's, with its corners in the same order.
    size_t face = 0;
    for (size_t i = 0; i < some.indices.size(); ++i) {
      while (!(set & (1u << face)))
        ++face;
      const MeshVertex& mine = some.vertices[some.indices[i]];
      const MeshVertex& whole = box.vertices[box.indices[6 * face + i % 6]];
      EXPECT_EQ(mine.position, whole.position) << set << " corner " << i;
      EXPECT_EQ(mine.normal, whole.normal) << set << " corner " << i;
      if (i % 6 == 5) ++face;
    }
  }
}

// Tiny stacks of blocks: which faces a neighbour hides.
TEST(BoxFacesTest, FacesInsideAnotherBlockAreLeftOut) {
  constexpr BoxFaceSet kTop = 1u << 2, kBottom = 1u << 3, kRight = 1u << 0;
  auto at = [](Vector3 position, Vector3 scale = {1, 1, 1}, Quaternion rotation = Quaternion::Identity()) {
    return Mat4::TranslateRotateScale(position, rotation, scale);
  };
  struct Case {
    const char* name;
    Mat4 upper;
    BoxFaceSet lowerHidden, upperHidden;
  };
  const Mat4 lower = at({0, 0.5f, 0});
  const Case cases[] = {
      {"resting on it", at({0, 1.5f, 0}), kTop, kBottom},
      {"sunk a little into it", at({0, 1.497f, 0}), kTop, kBottom},
      {"a hair's breadth off to the side", at({0.002f, 1.5f, 0}), kTop, kBottom},
      {"a gap between them", at({0, 1.55f, 0}), 0, 0},
      {"a third of it off the edge", at({0.3f, 1.5f, 0}), 0, 0},
      {"turned on it", at({0, 1.5f, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0)), 0, 0},
      // Only like blocks hide each other's faces: a large one may cover a small one's, or not.
      {"a small block on it", at({0, 1.25f, 0}, {0.5f, 0.5f, 0.5f}), 0, 0},
      {"a flatter block on it", at({0, 1.25f, 0}, {1, 0.5f, 1}), 0, 0},
      {"a longer block beside it", at({1, 0.5f, 0}, {1, 2, 1}), kRight, 0},
      {"beside it", at({1, 0.5f, 0}), kRight, 1u << 1},
  };
  auto open = [](const std::vector<Mat4>& models, BoxFaceSet faces, const std::vector<bool>& covers, size_t box) {
    const std::vector<BoxFaceSet> asked(models.size(), faces);
    return FacesLeftOpen(faces, CoveringBoxes(models, asked, covers, 0.005f)[box], [](uint32_t) { return true; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Mat4> models{lower, c.upper};
    EXPECT_EQ(open(models, kAllBoxFaces, {true, true}, 0), kAllBoxFaces & ~c.lowerHidden);
    EXPECT_EQ(open(models, kAllBoxFaces, {true, true}, 1), kAllBoxFaces & ~c.upperHidden);
    // A block that does not cover (glass, say) hides nothing.
    EXPECT_EQ(open(models, kAllBoxFaces, {false, false}, 0), kAllBoxFaces);
    EXPECT_EQ(open(models, kAllBoxFaces, {false, false}, 1), kAllBoxFaces);
  }
  // Faces not asked about are not looked for, and a face stays when the block covering it is not
  // drawn in the same pass.
  const std::vector<Mat4> stack{lower, at({0, 1.5f, 0})};
  const std::vector<BoxFaceSet> onlySides{kRight, kRight};
  EXPECT_EQ(CoveringBoxes(stack, onlySides, {true, true}, 0.005f)[0][2], kUncovered);
  const std::vector<BoxFaceSet> all{kAllBoxFaces, kAllBoxFaces};
  const FaceCovers lowerCovers = CoveringBoxes(stack, all, {true, true}, 0.005f)[0];
  EXPECT_EQ(lowerCovers[2], 1u);
  EXPECT_EQ(FacesLeftOpen(kAllBoxFaces, lowerCovers, [](uint32_t box) { return box != 1; }), kAllBoxFaces);
}

}  // namespace
}  // namespace rubble::desktop
