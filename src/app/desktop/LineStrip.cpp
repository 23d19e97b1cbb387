#include "app/desktop/LineStrip.h"

namespace rubble::desktop {

std::vector<Vector3> LineStrip(const std::vector<Vector3>& points, float width, Vector3 eye) {
  std::vector<Vector3> strip;
  if (points.size() < 2) return strip;
  strip.reserve(points.size() * 2);
  Vector3 lastSide = Vector3::Right();
  for (size_t i = 0; i < points.size(); ++i) {
    // The direction through a point is the average of the segments on either side, so that the
    // strip bends at joints instead of splitting.
    Vector3 before = i > 0 ? points[i] - points[i - 1] : Vector3::Zero();
    Vector3 after = i + 1 < points.size() ? points[i + 1] - points[i] : Vector3::Zero();
    Vector3 along = (before.Normalized() + after.Normalized()).Normalized();
    Vector3 side = Vector3::Cross(along, eye - points[i]).Normalized();
    // Repeated points or a line pointing at the eye have no side of their own: keep the last one.
    if (side == Vector3::Zero()) side = lastSide;
    lastSide = side;
    strip.push_back(points[i] - side * (width * 0.5f));
    strip.push_back(points[i] + side * (width * 0.5f));
  }
  return strip;
}

std::vector<EdgeVertex> HalfStrips(const std::vector<Vector3>& strip) {
  std::vector<EdgeVertex> halves;
  halves.reserve(strip.size() * 2);
  for (size_t side : {0, 1}) {
    for (size_t i = 0; i + 1 < strip.size(); i += 2) {
      const Vector3 middle = (strip[i] + strip[i + 1]) * 0.5f;
      halves.push_back({strip[i + side], 1});
      halves.push_back({middle, 0});
    }
  }
  return halves;
}

}  // namespace rubble::desktop
