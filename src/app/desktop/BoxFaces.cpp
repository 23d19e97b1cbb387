#include "app/desktop/BoxFaces.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>

namespace rubble::desktop {
namespace {

constexpr BoxFaceSet FaceBit(int axis, bool positive) {
  return static_cast<BoxFaceSet>(1u << (2 * axis + (positive ? 0 : 1)));
}

/// Column `axis` of the model's rotation and scale: where the box's own axis points, as long as
/// the box is along it.
Vector3 AxisOf(const Mat4& model, int axis) {
  return {model.At(0, axis), model.At(1, axis), model.At(2, axis)};
}

Vector3 CentreOf(const Mat4& model) {
  return {model.At(0, 3), model.At(1, 3), model.At(2, 3)};
}

/// A box as the cover test needs it: a point is inside when its offset from the centre, dotted
/// with each of `inward`, is within `reach` of it.
struct Solid {
  Vector3 centre;
  std::array<Vector3, 3> inward;
  std::array<float, 3> reach;
};

Solid SolidOf(const Mat4& model, float tolerance) {
  Solid solid{CentreOf(model), {}, {}};
  for (int a = 0; a < 3; ++a) {
    const Vector3 axis = AxisOf(model, a);
    const float length = axis.Magnitude();
    // A flattened box covers nothing.
    if (length <= 0) return {solid.centre, {}, {-1, -1, -1}};
    solid.inward[static_cast<size_t>(a)] = axis * (1 / length);
    solid.reach[static_cast<size_t>(a)] = 0.5f * length + tolerance;
  }
  return solid;
}

bool Inside(const Solid& solid, Vector3 point) {
  const Vector3 offset = point - solid.centre;
  for (size_t a = 0; a < 3; ++a) {
    if (std::abs(Vector3::Dot(offset, solid.inward[a])) > solid.reach[a]) return false;
  }
  return true;
}

/// The corners of the unit box's face on the `positive` side of `axis`, placed by `model`.
std::array<Vector3, 4> FaceCorners(const Mat4& model, int axis, bool positive) {
  const Vector3 centre = CentreOf(model), normal = AxisOf(model, axis) * (positive ? 0.5f : -0.5f);
  const Vector3 u = AxisOf(model, (axis + 1) % 3) * 0.5f, v = AxisOf(model, (axis + 2) % 3) * 0.5f;
  const Vector3 middle = centre + normal;
  return {middle - u - v, middle + u - v, middle + u + v, middle - u + v};
}

/// Boxes by the cell of a grid their centre is in, to find those whose centre is near a point: a
/// table of cells, each box in the first free slot from its cell's own.
class CentreGrid {
 public:
  CentreGrid(float cell, size_t boxes) : cell_(cell), slots_(std::bit_ceil(2 * boxes + 1), kEmpty) {}

  void Insert(uint32_t box, Vector3 centre) {
    const uint64_t key = KeyOf(CellOf(centre));
    size_t at = SlotOf(key);
    while (slots_[at].box != kNone)
      at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {key, box};
  }

  /// Calls `visit` with each box whose centre may lie within `reach` of `point` (per axis), until
  /// it returns true; whether one did.
  template <typename Visit>
  bool AnyNear(Vector3 point, float reach, Visit&& visit) const {
    const auto low = CellOf(point - Vector3{reach, reach, reach}), high = CellOf(point + Vector3{reach, reach, reach});
    for (int64_t x = low[0]; x <= high[0]; ++x) {
      for (int64_t y = low[1]; y <= high[1]; ++y) {
        for (int64_t z = low[2]; z <= high[2]; ++z) {
          const uint64_t key = KeyOf({x, y, z});
          for (size_t at = SlotOf(key); slots_[at].box != kNone; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].key == key && visit(slots_[at].box)) return true;
          }
        }
      }
    }
    return false;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Slot {
    uint64_t key;
    uint32_t box;
  };
  static constexpr Slot kEmpty{0, kNone};

  std::array<int64_t, 3> CellOf(Vector3 p) const {
    return {static_cast<int64_t>(std::floor(p.x / cell_)), static_cast<int64_t>(std::floor(p.y / cell_)),
            static_cast<int64_t>(std::floor(p.z / cell_))};
  }
  static uint64_t KeyOf(std::array<int64_t, 3> cell) {
    constexpr uint64_t kMask = (1u << 21) - 1;
    return (static_cast<uint64_t>(cell[0]) & kMask) | (static_cast<uint64_t>(cell[1]) & kMask) << 21 |
           (static_cast<uint64_t>(cell[2]) & kMask) << 42;
  }
  size_t SlotOf(uint64_t key) const {
    // Neighbouring cells to far apart slots.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
  }

  float cell_;
  std::vector<Slot> slots_;
};

}  // namespace

BoxFaceSet FacesSeenFrom(const Mat4& model, Vector3 eye) {
  const Vector3 offset = eye - CentreOf(model);
  BoxFaceSet faces = 0;
  for (int a = 0; a < 3; ++a) {
    // The eye's distance out along the axis, times the axis's length, against the half side's:
    // beyond the face's plane on that side (no division, so a flattened box needs no care).
    const Vector3 axis = AxisOf(model, a);
    const float along = Vector3::Dot(axis, offset), halfSide = 0.5f * axis.SqrMagnitude();
    if (along > halfSide) faces |= FaceBit(a, true);
    if (along < -halfSide) faces |= FaceBit(a, false);
  }
  return faces;
}

BoxFaceSet FacesTowards(const Mat4& model, Vector3 direction) {
  BoxFaceSet faces = 0;
  for (int a = 0; a < 3; ++a) {
    const float along = Vector3::Dot(AxisOf(model, a), direction);
    if (along > 0) faces |= FaceBit(a, true);
    if (along < 0) faces |= FaceBit(a, false);
  }
  return faces;
}

MeshData BoxFaces(BoxFaceSet faces) {
  const MeshData box = BuildPrimitive(PrimitiveShape::Box);
  // The box's faces come in the order of their bits, four corners and two triangles each.
  MeshData some;
  for (uint32_t face = 0; face < 6; ++face) {
    if (!(faces & (1u << face))) continue;
    const auto base = static_cast<uint32_t>(some.vertices.size());
    for (uint32_t v = 0; v < 4; ++v)
      some.vertices.push_back(box.vertices[4 * face + v]);
    for (uint32_t i = 0; i < 6; ++i)
      some.indices.push_back(box.indices[6 * face + i] - 4 * face + base);
  }
  return some;
}

std::vector<FaceCovers> CoveringBoxes(std::span<const Mat4> models, std::span<const BoxFaceSet> faces,
                                      const std::vector<bool>& covers, float tolerance) {
  std::vector<FaceCovers> found(models.size());
  for (FaceCovers& face : found)
    face.fill(kUncovered);
  // Cells a few times the tolerance: one block's centre each, but for blocks sunk into each other.
  CentreGrid centres(4 * std::max(tolerance, 1e-4f), models.size());
  std::vector<Solid> solids(models.size());
  for (size_t i = 0; i < models.size(); ++i) {
    if (!covers[i]) continue;
    solids[i] = SolidOf(models[i], tolerance);
    centres.Insert(static_cast<uint32_t>(i), solids[i].centre);
  }
  for (size_t i = 0; i < models.size(); ++i) {
    for (int face = 0; face < 6; ++face) {
      if (!(faces[i] & (1u << face))) continue;
      const int axis = face / 2;
      const bool positive = face % 2 == 0;
      // Where a block like this one lying against that face has its centre.
      const Vector3 next = CentreOf(models[i]) + AxisOf(models[i], axis) * (positive ? 1.0f : -1.0f);
      std::optional<std::array<Vector3, 4>> corners;
      centres.AnyNear(next, tolerance, [&](uint32_t j) {
        if (j == i) return false;
        if (!corners) corners = FaceCorners(models[i], axis, positive);
        if (!std::all_of(corners->begin(), corners->end(), [&](Vector3 c) { return Inside(solids[j], c); }))
          return false;
        found[i][static_cast<size_t>(face)] = j;
        return true;
      });
    }
  }
  return found;
}

}  // namespace rubble::desktop
