#include "app/desktop/SkyCover.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace rubble::desktop {
namespace {

/// How far inside an outline's edge a pixel centre must be to count as covered: the rasteriser
/// snaps corners to a 256th of a pixel, and floats round.
constexpr float kEdgeMargin = 1.0f / 64;

ClipPoint Between(const ClipPoint& a, const ClipPoint& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

/// The points whose hull is the part of the hull of `points` on the positive side of a plane (its
/// signed distance given by `distance`), and in `cut` the points where that plane crosses it.
/// Every pair is tried, not only the edges: a crossing inside the body adds nothing to the hull.
template <typename Distance>
std::vector<ClipPoint> Clip(const std::vector<ClipPoint>& points, Distance distance, std::vector<ClipPoint>& cut) {
  std::vector<ClipPoint> kept;
  for (const ClipPoint& p : points) {
    if (distance(p) >= 0) kept.push_back(p);
  }
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      const float a = distance(points[i]), b = distance(points[j]);
      if ((a < 0) == (b < 0)) continue;
      cut.push_back(Between(points[i], points[j], a / (a - b)));
      kept.push_back(cut.back());
    }
  }
  return kept;
}

Vector2 ToPixels(const ClipPoint& p, int width, int height) {
  return {(p.x / p.w * 0.5f + 0.5f) * static_cast<float>(width),
          (p.y / p.w * 0.5f + 0.5f) * static_cast<float>(height)};
}

float Turn(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// The convex hull, counter-clockwise (monotone chain).
ScreenOutline Hull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  ScreenOutline hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
      --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
      --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

/// The columns whose pixel centres at height `y` are inside the outline by the margin, first and
/// one past the last; nothing when there are none.
std::optional<std::pair<int, int>> ColumnsAt(const ScreenOutline& outline, float y) {
  float low = 0, high = 0;
  bool crossed = false;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    if ((a.y <= y) == (b.y <= y)) continue;
    const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    low = crossed ? std::min(low, x) : x;
    high = crossed ? std::max(high, x) : x;
    crossed = true;
  }
  if (!crossed) return std::nullopt;
  // Column c has its centre at c + 0.5.
  const auto first = static_cast<int>(std::ceil(low + kEdgeMargin - 0.5f));
  const auto end = static_cast<int>(std::floor(high - kEdgeMargin - 0.5f)) + 1;
  if (first >= end) return std::nullopt;
  return std::pair{first, end};
}

}  // namespace

std::optional<ScreenOutline> DrawnOutline(const std::array<Vector3, 8>& corners, const Mat4& viewProjection, int width,
                                          int height) {
  std::vector<ClipPoint> points;
  for (Vector3 corner : corners)
    points.push_back(viewProjection.ToClip(corner));
  std::vector<ClipPoint> nearCut, farCut;
  points = Clip(
      points, [](const ClipPoint& p) { return p.z + p.w; }, nearCut);
  if (points.empty()) return std::nullopt;
  if (!nearCut.empty()) {
    float left = 0, right = 0, bottom = 0, top = 0;
    for (size_t i = 0; i < nearCut.size(); ++i) {
      const Vector2 p = ToPixels(nearCut[i], width, height);
      left = i ? std::min(left, p.x) : p.x;
      right = i ? std::max(right, p.x) : p.x;
      bottom = i ? std::min(bottom, p.y) : p.y;
      top = i ? std::max(top, p.y) : p.y;
    }
    if (right >= 0 && left <= static_cast<float>(width) && top >= 0 && bottom <= static_cast<float>(height))
      return std::nullopt;
  }
  points = Clip(
      points, [](const ClipPoint& p) { return p.w - p.z; }, farCut);
  if (points.empty()) return std::nullopt;
  std::vector<Vector2> onScreen;
  for (const ClipPoint& p : points)
    onScreen.push_back(ToPixels(p, width, height));
  return Hull(std::move(onScreen));
}

bool SurelyNarrowerThan(const std::array<Vector3, 8>& corners, const Mat4& viewProjection, int width, float pixels) {
  float left = std::numeric_limits<float>::infinity(), right = -left;
  for (Vector3 corner : corners) {
    const ClipPoint p = viewProjection.ToClip(corner);
    if (p.z + p.w <= 0 || p.w <= 0) return false;
    left = std::min(left, p.x / p.w);
    right = std::max(right, p.x / p.w);
  }
  return (right - left) * 0.5f * static_cast<float>(width) < pixels;
}

int FirstUncoveredRow(const std::vector<ScreenOutline>& outlines, int width, int height) {
  // Rows are taken from the bottom up, each against only the outlines whose heights reach it:
  // those that start below it join in order of their lowest corner, and drop out once the rows
  // have passed their highest one.
  struct Reach {
    float low, high;
    const ScreenOutline* outline;
  };
  std::vector<Reach> reaches;
  reaches.reserve(outlines.size());
  for (const ScreenOutline& outline : outlines) {
    if (outline.empty()) continue;
    Reach r{outline.front().y, outline.front().y, &outline};
    for (Vector2 p : outline) {
      r.low = std::min(r.low, p.y);
      r.high = std::max(r.high, p.y);
    }
    reaches.push_back(r);
  }
  std::sort(reaches.begin(), reaches.end(), [](const Reach& a, const Reach& b) { return a.low < b.low; });
  size_t next = 0;
  std::vector<const Reach*> crossing;
  std::vector<std::pair<int, int>> spans;
  for (int row = 0; row < height; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    // An edge crosses the row's centre when one end is at or below it and the other above.
    while (next < reaches.size() && reaches[next].low <= y)
      crossing.push_back(&reaches[next++]);
    std::erase_if(crossing, [y](const Reach* r) { return r->high <= y; });
    spans.clear();
    for (const Reach* r : crossing) {
      if (auto columns = ColumnsAt(*r->outline, y)) spans.push_back(*columns);
    }
    std::sort(spans.begin(), spans.end());
    // Every column from the first to the last, with no gap between the spans.
    int covered = 0;
    for (const auto& [first, end] : spans) {
      if (first > covered) break;
      covered = std::max(covered, end);
    }
    if (covered < width) return row;
  }
  return height;
}

}  // namespace rubble::desktop
