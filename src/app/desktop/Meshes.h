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

/// How many sides the round shapes are built with, finest first: a round shape that covers few
/// pixels needs fewer. Multiples of four, so that the outline reaches as far as the collider's
/// along both axes across.
inline constexpr int kRoundDetails[] = {24, 16, 12, 8};

/// Whether the shape is round about its y axis, so that it comes in every detail of kRoundDetails.
bool IsRound(PrimitiveShape shape);

/// Whether the shape is flat and seen from both sides.
bool IsFlat(PrimitiveShape shape);

/// The fewest sides from kRoundDetails that keep a round outline `radius` pixels wide within half
/// a pixel of the true circle, as an index into it: the side count must reach pi times the root of
/// the radius.
size_t RoundDetailFor(float radius);

/// The unit shapes MeshRenderer names, matching the colliders' sizes: a box of side 1, a sphere of
/// diameter 1, a capsule and a cylinder of diameter 1 and height 2 along y, and a 1x1 quad in the
/// xy plane facing -z; a ring of outer diameter 1 in that plane too, and an arrow 1 wide and 1
/// high pointing down y. Round shapes have `sides` segments around and half as many rows from
/// pole to pole (an even number for the multiples of four in kRoundDetails, so that a capsule's
/// caps meet at its equator).
MeshData BuildPrimitive(PrimitiveShape shape, int sides = kRoundDetails[0]);

}  // namespace rubble::desktop
