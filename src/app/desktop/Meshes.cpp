#include "app/desktop/Meshes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace rubble::desktop {
namespace {

/// A point of a profile turned about the y axis: distance from the axis, height, and the normal's
/// outward and upward parts.
struct ProfilePoint {
  float radius, y, normalOut, normalUp;
};

void AddQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

MeshData Lathe(const std::vector<ProfilePoint>& profile, int sides) {
  MeshData mesh;
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= sides; ++s) {
      float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(sides);
      float cx = std::cos(angle), cz = std::sin(angle);
      mesh.vertices.push_back(
          {{p.radius * cx, p.y, p.radius * cz}, Vector3{p.normalOut * cx, p.normalUp, p.normalOut * cz}.Normalized()});
    }
  }
  const auto ring = static_cast<uint32_t>(sides + 1);
  // Where a ring shrinks to a point (a pole, a cap's centre) half of each quad has no area: only
  // the other half is kept, or the driver would transform and cull those slivers every frame
  // (sin(pi) is not quite 0 in floats).
  const auto isPoint = [](const ProfilePoint& p) { return std::abs(p.radius) < 1e-6f; };
  for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
    // Two rings in one place (where the normals turn at an edge) have nothing between them.
    if (profile[r].radius == profile[r + 1].radius && profile[r].y == profile[r + 1].y) continue;
    const bool pointAbove = isPoint(profile[r]), pointBelow = isPoint(profile[r + 1]);
    for (uint32_t s = 0; s + 1 < ring; ++s) {
      const uint32_t a = r * ring + s, b = a + 1, c = (r + 1) * ring + s + 1, d = c - 1;
      if (!pointAbove) mesh.indices.insert(mesh.indices.end(), {a, b, c});
      if (!pointBelow) mesh.indices.insert(mesh.indices.end(), {a, c, d});
    }
  }
  return mesh;
}

/// A half circle of radius 0.5 from the top pole to the bottom one, its upper half raised by
/// `stretch` and its lower half lowered by it: a sphere at 0, a capsule's caps at 0.5.
std::vector<ProfilePoint> RoundProfile(float stretch, int rows) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rows; ++i) {
    float polar = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rows);
    float out = std::sin(polar), up = std::cos(polar);
    // The equator appears twice, the upper cap's and then the lower one's, so that the straight
    // side joins them.
    if (stretch > 0 && i * 2 == rows) {
      profile.push_back({0.5f * out, 0.5f * up + stretch, out, up});
      profile.push_back({0.5f * out, 0.5f * up - stretch, out, up});
      continue;
    }
    const float shift = i * 2 < rows ? stretch : -stretch;
    profile.push_back({0.5f * out, 0.5f * up + shift, out, up});
  }
  return profile;
}

MeshData Box() {
  MeshData mesh;
  const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  for (int a = 0; a < 3; ++a) {
    for (float sign : {1.0f, -1.0f}) {
      Vector3 n = axes[a] * sign, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      auto base = static_cast<uint32_t>(mesh.vertices.size());
      for (auto [du, dv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        mesh.vertices.push_back({(n + u * static_cast<float>(du) + v * static_cast<float>(dv)) * 0.5f, n});
      }
      AddQuad(mesh, base, base + 1, base + 2, base + 3);
    }
  }
  return mesh;
}

MeshData Quad() {
  MeshData mesh;
  Vector3 n{0, 0, -1};
  mesh.vertices = {{{-0.5f, -0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}};
  AddQuad(mesh, 0, 1, 2, 3);
  return mesh;
}

/// Four arcs between radius 0.34 and 0.5 in the xy plane, facing -z, each centred on an axis, with
/// gaps between them.
MeshData Ring() {
  constexpr int kArcs = 4, kStepsPerArc = 8;
  constexpr float kInner = 0.34f, kOuter = 0.5f, kGapShare = 0.22f;
  MeshData mesh;
  const Vector3 n{0, 0, -1};
  const float arc = 2 * std::numbers::pi_v<float> / kArcs;
  for (int a = 0; a < kArcs; ++a) {
    const float span = arc * (1 - kGapShare);
    const float from = arc * static_cast<float>(a) - span / 2;
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= kStepsPerArc; ++s) {
      const float angle = from + span * static_cast<float>(s) / kStepsPerArc;
      const float cx = std::cos(angle), cy = std::sin(angle);
      mesh.vertices.push_back({{kInner * cx, kInner * cy, 0}, n});
      mesh.vertices.push_back({{kOuter * cx, kOuter * cy, 0}, n});
    }
    for (uint32_t s = 0; s < kStepsPerArc; ++s) {
      const uint32_t i = base + 2 * s;
      AddQuad(mesh, i, i + 1, i + 3, i + 2);
    }
  }
  return mesh;
}

/// A shaft over a wide head whose tip is at the bottom: the arrow over a waiting projectile.
std::vector<ProfilePoint> ArrowProfile() {
  constexpr float kShaft = 0.2f, kHead = 0.5f, kNeck = -0.05f;
  // The head's slope: its normal leans up as much as the head is wide against its height.
  const float slope = kHead / (kNeck + 0.5f);
  return {{0, 0.5f, 0, 1},        {kShaft, 0.5f, 0, 1},  {kShaft, 0.5f, 1, 0},      {kShaft, kNeck, 1, 0},
          {kShaft, kNeck, 0, -1}, {kHead, kNeck, 0, -1}, {kHead, kNeck, 1, -slope}, {0, -0.5f, 1, -slope}};
}

/// Turns every triangle whose edges' cross product points inward, so that one winding rule
/// holds for every shape whatever order it was built in.
void OrientOutward(MeshData& mesh) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
    if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
}

}  // namespace

bool IsRound(PrimitiveShape shape) {
  return shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Capsule || shape == PrimitiveShape::Cylinder ||
         shape == PrimitiveShape::Arrow;
}

bool IsFlat(PrimitiveShape shape) {
  return shape == PrimitiveShape::Quad || shape == PrimitiveShape::Ring;
}

size_t RoundDetailFor(float radius) {
  // A polygon of n sides strays r (1 - cos(pi / n)), about r pi^2 / 2n^2, inside its circle.
  const float needed = std::numbers::pi_v<float> * std::sqrt(std::max(radius, 0.0f));
  for (size_t i = std::size(kRoundDetails); i-- > 1;) {
    if (static_cast<float>(kRoundDetails[i]) >= needed) return i;
  }
  return 0;
}

MeshData BuildPrimitive(PrimitiveShape shape, int sides) {
  // As far apart from pole to pole as the sides are around: the outline strays as little either way.
  const int rows = sides / 2;
  MeshData mesh;
  switch (shape) {
    case PrimitiveShape::Box:
      mesh = Box();
      break;
    case PrimitiveShape::Sphere:
      mesh = Lathe(RoundProfile(0, rows), sides);
      break;
    case PrimitiveShape::Capsule:
      mesh = Lathe(RoundProfile(0.5f, rows), sides);
      break;
    case PrimitiveShape::Cylinder:
      mesh = Lathe(
          {{0, 1, 0, 1}, {0.5f, 1, 0, 1}, {0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}, {0.5f, -1, 0, -1}, {0, -1, 0, -1}}, sides);
      break;
    case PrimitiveShape::Quad:
      mesh = Quad();
      break;
    case PrimitiveShape::Ring:
      mesh = Ring();
      break;
    case PrimitiveShape::Arrow:
      mesh = Lathe(ArrowProfile(), sides);
      break;
  }
  OrientOutward(mesh);
  return mesh;
}

}  // namespace rubble::desktop
