#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/MeshRenderer.h"

namespace rubble::desktop {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

/// Triangles of one primitive shape, each wound so that the right-hand cross product of its
/// edges points outward.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

/// The unit shapes MeshRenderer names, matching the colliders' sizes: a box of side 1, a sphere of
/// diameter 1, a capsule and a cylinder of diameter 1 and height 2 along y, and a 1x1 quad in the
/// xy plane facing -z.
MeshData BuildPrimitive(PrimitiveShape shape);

}  // namespace rubble::desktop
