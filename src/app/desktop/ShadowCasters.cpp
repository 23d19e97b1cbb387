#include "app/desktop/ShadowCasters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace rubble::desktop {
namespace {

/// How deep a resting body may sink into what it rests on and still count as above it.
constexpr float kRestingSink = 0.05f;

Vector3 HalfExtents(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder:
      return {0.5f, 1, 0.5f};
    case PrimitiveShape::Quad:
    case PrimitiveShape::Ring:
      return {0.5f, 0.5f, 0};
    case PrimitiveShape::Box:
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Arrow:
      break;
  }
  return {0.5f, 0.5f, 0.5f};
}

/// Buckets of ids by the cells of a uniform grid their boxes cover, so that finding what lies near
/// a box looks at its neighbourhood instead of at everything. A box that grows is inserted again;
/// its old entries stay and are skipped by the caller's own checks.
class CellGrid {
 public:
  /// Cells about the size of an average box, over `bounds` (min x, min y, max x, max y).
  CellGrid(std::array<float, 4> bounds, float averageSide, size_t count) : x0_(bounds[0]), y0_(bounds[1]) {
    // Never more cells than about four per box: a few huge boxes must not make the grid huge.
    const float spanX = std::max(bounds[2] - bounds[0], 1e-6f), spanY = std::max(bounds[3] - bounds[1], 1e-6f);
    const float floorSide = std::sqrt(spanX * spanY / static_cast<float>(4 * std::max<size_t>(count, 1)));
    side_ = std::max({averageSide, floorSide, 1e-6f});
    columns_ = static_cast<int>(spanX / side_) + 1;
    rows_ = static_cast<int>(spanY / side_) + 1;
    heads_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), -1);
    entries_.reserve(4 * count);
  }

  void Insert(uint32_t id, float minX, float minY, float maxX, float maxY) {
    Visit(minX, minY, maxX, maxY, [&](int& head) {
      entries_.push_back({id, head});
      head = static_cast<int>(entries_.size()) - 1;
    });
  }
  /// Every id in the cells the box touches, edges included; an id may come more than once, and in
  /// no particular order.
  template <class Fn>
  void ForEachNear(float minX, float minY, float maxX, float maxY, Fn&& fn) {
    Visit(minX, minY, maxX, maxY, [&](int head) {
      for (int at = head; at >= 0; at = entries_[static_cast<size_t>(at)].next)
        fn(entries_[static_cast<size_t>(at)].id);
    });
  }

 private:
  /// A cell's ids are a list through the shared entries, newest first: the grid is built anew for
  /// every frame's shapes, and one array for all of its cells spares an allocation per cell.
  struct Entry {
    uint32_t id;
    int next;
  };

  int Column(float x) const { return std::clamp(static_cast<int>(std::floor((x - x0_) / side_)), 0, columns_ - 1); }
  int Row(float y) const { return std::clamp(static_cast<int>(std::floor((y - y0_) / side_)), 0, rows_ - 1); }
  template <class Fn>
  void Visit(float minX, float minY, float maxX, float maxY, Fn&& fn) {
    for (int r = Row(minY), rEnd = Row(maxY); r <= rEnd; ++r) {
      for (int c = Column(minX), cEnd = Column(maxX); c <= cEnd; ++c)
        fn(heads_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)]);
    }
  }

  float x0_, y0_, side_ = 1;
  int columns_ = 1, rows_ = 1;
  std::vector<int> heads_;
  std::vector<Entry> entries_;
};

}  // namespace

HeightSpan HeightSpanOf(PrimitiveShape shape, const Mat4& model) {
  Vector3 half = HalfExtents(shape);
  float reach =
      std::abs(model.At(1, 0)) * half.x + std::abs(model.At(1, 1)) * half.y + std::abs(model.At(1, 2)) * half.z;
  float centre = model.At(1, 3);
  return {centre - reach, centre + reach};
}

std::vector<bool> CastsOnOthers(const std::vector<HeightSpan>& spans) {
  // The lowest two bottoms give the lowest bottom of the others for every shape.
  constexpr float kNone = std::numeric_limits<float>::infinity();
  float lowest = kNone, second = kNone;
  size_t lowestAt = spans.size();
  for (size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].bottom < lowest) {
      second = lowest;
      lowest = spans[i].bottom;
      lowestAt = i;
    } else if (spans[i].bottom < second) {
      second = spans[i].bottom;
    }
  }
  std::vector<bool> casts(spans.size());
  for (size_t i = 0; i < spans.size(); ++i) {
    float othersBottom = i == lowestAt ? second : lowest;
    casts[i] = spans[i].top > othersBottom + kRestingSink;
  }
  return casts;
}

HeightSpan AboveGround(HeightSpan span, float groundTop) {
  return {std::max(span.bottom, groundTop), std::max(span.top, groundTop)};
}

std::array<Vector3, 8> BoxCorners(PrimitiveShape shape, const Mat4& model) {
  Vector3 half = HalfExtents(shape);
  std::array<Vector3, 8> corners;
  for (size_t i = 0; i < corners.size(); ++i) {
    Vector3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    corners[i] = model.TransformPoint(local);
  }
  return corners;
}

bool LightBox::OverlapsAcross(const LightBox& o) const {
  return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
}

LightBox LightBoxOf(const std::array<Vector3, 8>& corners, const Mat4& lightView) {
  LightBox box{lightView.TransformPoint(corners[0]), lightView.TransformPoint(corners[0])};
  for (Vector3 corner : corners) {
    Vector3 p = lightView.TransformPoint(corner);
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
  }
  return box;
}

std::optional<LightBox> FitShadowMap(const std::vector<LightBox>& casters, const LightBox& reach, float step) {
  std::optional<LightBox> fit;
  for (const LightBox& caster : casters) {
    if (!caster.OverlapsAcross(reach)) continue;
    if (!fit) fit = caster;
    fit->min = {std::min(fit->min.x, caster.min.x), std::min(fit->min.y, caster.min.y),
                std::min(fit->min.z, caster.min.z)};
    fit->max = {std::max(fit->max.x, caster.max.x), std::max(fit->max.y, caster.max.y),
                std::max(fit->max.z, caster.max.z)};
  }
  if (!fit) return std::nullopt;
  fit->min.x = std::max(std::floor(fit->min.x / step) * step, reach.min.x);
  fit->min.y = std::max(std::floor(fit->min.y / step) * step, reach.min.y);
  fit->max.x = std::min(std::ceil(fit->max.x / step) * step, reach.max.x);
  fit->max.y = std::min(std::ceil(fit->max.y / step) * step, reach.max.y);
  return fit;
}

bool OverlapsAcross(const std::array<Vector3, 8>& corners, const Mat4& lightView, const LightBox& area) {
  std::array<Vector3, 8> seen;
  for (size_t i = 0; i < corners.size(); ++i)
    seen[i] = lightView.TransformPoint(corners[i]);
  if (!LightBoxOf(corners, lightView).OverlapsAcross(area)) return false;
  // Both outlines are convex: they are apart when some edge's normal parts them. The box's outline
  // runs along its three edge directions, the area's along the map's axes (tested above).
  const Vector3 areaCorners[4] = {area.min, {area.max.x, area.min.y, 0}, {area.min.x, area.max.y, 0}, area.max};
  for (size_t axis : {1u, 2u, 4u}) {
    const Vector3 edge = seen[axis] - seen[0];
    const float nx = -edge.y, ny = edge.x;
    // An edge along the light outlines nothing.
    if (nx * nx + ny * ny < 1e-12f) continue;
    float boxLow = std::numeric_limits<float>::infinity(), boxHigh = -boxLow, areaLow = boxLow, areaHigh = -boxLow;
    for (Vector3 p : seen) {
      boxLow = std::min(boxLow, p.x * nx + p.y * ny);
      boxHigh = std::max(boxHigh, p.x * nx + p.y * ny);
    }
    for (Vector3 p : areaCorners) {
      areaLow = std::min(areaLow, p.x * nx + p.y * ny);
      areaHigh = std::max(areaHigh, p.x * nx + p.y * ny);
    }
    if (boxHigh <= areaLow || areaHigh <= boxLow) return false;
  }
  return true;
}

std::vector<bool> ReachedByShadows(const std::vector<LightBox>& casters, const std::vector<bool>& inMap, float margin) {
  std::vector<bool> reached(casters.size());
  // Those in the map go into a grid across it; each of the others asks only its neighbourhood.
  std::array<float, 4> bounds{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  float sides = 0;
  size_t inside = 0;
  for (size_t i = 0; i < casters.size(); ++i) {
    reached[i] = inMap[i];
    if (!inMap[i]) continue;
    const LightBox& c = casters[i];
    bounds = {std::min(bounds[0], c.min.x), std::min(bounds[1], c.min.y), std::max(bounds[2], c.max.x),
              std::max(bounds[3], c.max.y)};
    sides += (c.max.x - c.min.x) + (c.max.y - c.min.y);
    ++inside;
  }
  if (inside == 0) return reached;
  CellGrid grid(bounds, sides / static_cast<float>(2 * inside), inside);
  for (size_t i = 0; i < casters.size(); ++i) {
    if (inMap[i])
      grid.Insert(static_cast<uint32_t>(i), casters[i].min.x, casters[i].min.y, casters[i].max.x, casters[i].max.y);
  }
  for (size_t i = 0; i < casters.size(); ++i) {
    if (reached[i]) continue;
    const LightBox grown{casters[i].min - Vector3{margin, margin, 0}, casters[i].max + Vector3{margin, margin, 0}};
    bool hit = false;
    grid.ForEachNear(grown.min.x, grown.min.y, grown.max.x, grown.max.y, [&](uint32_t j) {
      hit = hit || (casters[j].OverlapsAcross(grown) && casters[j].min.z < grown.max.z);
    });
    reached[i] = hit;
  }
  return reached;
}

std::optional<PixelRect> GroundOnScreen(const LightBox& box, const Mat4& lightToWorld, float bottom, float top,
                                        const Mat4& viewProjection, int width, int height) {
  std::array<Vector3, 8> corners;
  for (size_t i = 0; i < corners.size(); ++i) {
    corners[i] = lightToWorld.TransformPoint(
        {i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z});
  }
  // The box cut by the ground's slab: its corners inside the slab, and where its edges cross the
  // slab's faces (each of the 12 edges at most twice). Asked for every caster every frame, so kept
  // off the heap.
  std::array<Vector3, 8 + 12 * 2> cut;
  size_t cutCount = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (corners[i].y >= bottom && corners[i].y <= top) cut[cutCount++] = corners[i];
    for (size_t axis : {1u, 2u, 4u}) {
      if (i & axis) continue;
      Vector3 a = corners[i], b = corners[i | axis];
      for (float height : {bottom, top}) {
        if ((a.y - height) * (b.y - height) < 0) cut[cutCount++] = a + (b - a) * ((height - a.y) / (b.y - a.y));
      }
    }
  }
  if (cutCount == 0) return std::nullopt;
  float left = std::numeric_limits<float>::infinity(), low = left, right = -left, high = -left;
  for (Vector3 p : std::span(cut).first(cutCount)) {
    const ClipPoint clip = viewProjection.ToClip(p);
    if (clip.w <= 1e-4f) return PixelRect{0, 0, width, height};
    left = std::min(left, clip.x / clip.w);
    right = std::max(right, clip.x / clip.w);
    low = std::min(low, clip.y / clip.w);
    high = std::max(high, clip.y / clip.w);
  }
  // A pixel more each way for the filtered lookup's reach and the rounding.
  auto pixel = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
  PixelRect r{std::max(0, static_cast<int>(std::floor(pixel(left, width))) - 1),
              std::max(0, static_cast<int>(std::floor(pixel(low, height))) - 1),
              std::min(width, static_cast<int>(std::ceil(pixel(right, width))) + 1),
              std::min(height, static_cast<int>(std::ceil(pixel(high, height))) + 1)};
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return std::nullopt;
  return r;
}

std::vector<PixelRect> MergeOverlapping(std::vector<PixelRect> rects) {
  auto area = [](const PixelRect& r) { return static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0); };
  if (rects.size() < 2) return rects;
  // Two rectangles whose bounds hold no more pixels than they do overlap or share an edge, so each
  // one need only be tried against those in the grid cells it touches. A rectangle takes in every
  // neighbour it can in one sweep of them, and sweeps again while it grows, since it may reach new
  // ones; one that does not grow keeps its answers.
  std::array<float, 4> bounds{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  float sides = 0;
  for (const PixelRect& r : rects) {
    bounds = {std::min(bounds[0], static_cast<float>(r.x0)), std::min(bounds[1], static_cast<float>(r.y0)),
              std::max(bounds[2], static_cast<float>(r.x1)), std::max(bounds[3], static_cast<float>(r.y1))};
    sides += static_cast<float>((r.x1 - r.x0) + (r.y1 - r.y0));
  }
  CellGrid grid(bounds, sides / static_cast<float>(2 * rects.size()), rects.size());
  auto insert = [&](uint32_t id) {
    const PixelRect& r = rects[id];
    grid.Insert(id, static_cast<float>(r.x0), static_cast<float>(r.y0), static_cast<float>(r.x1),
                static_cast<float>(r.y1));
  };
  for (uint32_t id = 0; id < rects.size(); ++id)
    insert(id);
  std::vector<bool> alive(rects.size(), true);
  std::vector<uint32_t> near;
  for (uint32_t i = 0; i < rects.size(); ++i) {
    for (bool grew = alive[i]; grew;) {
      grew = false;
      near.clear();
      const PixelRect& a = rects[i];
      grid.ForEachNear(static_cast<float>(a.x0), static_cast<float>(a.y0), static_cast<float>(a.x1),
                       static_cast<float>(a.y1), [&](uint32_t j) {
                         if (j != i && alive[j]) near.push_back(j);
                       });
      std::sort(near.begin(), near.end());
      near.erase(std::unique(near.begin(), near.end()), near.end());
      for (uint32_t j : near) {
        const PixelRect& b = rects[j];
        const PixelRect joined{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        if (area(joined) > area(a) + area(b)) continue;
        rects[i] = joined;
        alive[j] = false;
        grew = true;
      }
      if (grew) insert(i);
    }
  }
  std::vector<PixelRect> left;
  for (size_t i = 0; i < rects.size(); ++i) {
    if (alive[i]) left.push_back(rects[i]);
  }
  return left;
}

}  // namespace rubble::desktop
