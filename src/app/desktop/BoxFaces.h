#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/desktop/Mat4.h"
#include "app/desktop/Meshes.h"
#include "platform/math/Vector.h"

namespace rubble::desktop {

/// Some of a box's six faces: bit 2a for the face on the positive side of the box's own axis a,
/// bit 2a + 1 for the one on its negative side.
using BoxFaceSet = uint8_t;
inline constexpr size_t kBoxFaceSets = 64;
inline constexpr BoxFaceSet kAllBoxFaces = kBoxFaceSets - 1;

/// The faces of the unit box placed by `model` that a camera at `eye` sees from the outside: at
/// most three, half of the box's triangles. The others face away, and a software renderer would
/// work out their corners only to turn them away.
BoxFaceSet FacesSeenFrom(const Mat4& model, Vector3 eye);

/// The faces of the unit box placed by `model` that face `direction`, such as towards the sun.
BoxFaceSet FacesTowards(const Mat4& model, Vector3 direction);

/// The unit box with only `faces`, the same corners and triangles BuildPrimitive gives it.
MeshData BoxFaces(BoxFaceSet faces);

/// For each face of a box, the box that covers it (an index), or kUncovered.
inline constexpr uint32_t kUncovered = UINT32_MAX;
using FaceCovers = std::array<uint32_t, 6>;

/// For each of the unit boxes `models` places, which box marked in `covers` lies against each of
/// its `faces` and covers it: one as long along the face's axis, lined up with it (a wall or a
/// stack of like blocks), touching it or sunk into it within `tolerance` world units. A wall shows
/// none of the faces between its blocks while the blocks that cover them are drawn.
std::vector<FaceCovers> CoveringBoxes(std::span<const Mat4> models, std::span<const BoxFaceSet> faces,
                                      const std::vector<bool>& covers, float tolerance);

/// `faces` but those covered by a box `drawn` says is drawn too.
template <typename Drawn>
BoxFaceSet FacesLeftOpen(BoxFaceSet faces, const FaceCovers& covers, Drawn&& drawn) {
  for (size_t face = 0; face < covers.size(); ++face) {
    if (covers[face] != kUncovered && drawn(covers[face])) faces &= static_cast<BoxFaceSet>(~(1u << face));
  }
  return faces;
}

}  // namespace rubble::desktop
