#include "app/desktop/ShadowCasters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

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
  for (size_t i = 0; i < casters.size(); ++i) {
    const LightBox grown{casters[i].min - Vector3{margin, margin, 0}, casters[i].max + Vector3{margin, margin, 0}};
    reached[i] = inMap[i];
    for (size_t j = 0; j < casters.size() && !reached[i]; ++j)
      reached[i] = inMap[j] && casters[j].OverlapsAcross(grown) && casters[j].min.z < grown.max.z;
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
  // slab's faces.
  std::vector<Vector3> cut;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (corners[i].y >= bottom && corners[i].y <= top) cut.push_back(corners[i]);
    for (size_t axis : {1u, 2u, 4u}) {
      if (i & axis) continue;
      Vector3 a = corners[i], b = corners[i | axis];
      for (float height : {bottom, top}) {
        if ((a.y - height) * (b.y - height) < 0) cut.push_back(a + (b - a) * ((height - a.y) / (b.y - a.y)));
      }
    }
  }
  if (cut.empty()) return std::nullopt;
  float left = std::numeric_limits<float>::infinity(), low = left, right = -left, high = -left;
  for (Vector3 p : cut) {
    float w = viewProjection.At(3, 0) * p.x + viewProjection.At(3, 1) * p.y + viewProjection.At(3, 2) * p.z +
              viewProjection.At(3, 3);
    if (w <= 1e-4f) return PixelRect{0, 0, width, height};
    Vector3 clip = viewProjection.TransformPoint(p);
    left = std::min(left, clip.x / w);
    right = std::max(right, clip.x / w);
    low = std::min(low, clip.y / w);
    high = std::max(high, clip.y / w);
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
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        const PixelRect& a = rects[i];
        const PixelRect& b = rects[j];
        const PixelRect bounds{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        if (area(bounds) > area(a) + area(b)) continue;
        rects[i] = bounds;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return rects;
}

}  // namespace rubble::desktop
