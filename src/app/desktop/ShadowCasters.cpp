#include "app/desktop/ShadowCasters.h"

#include <cmath>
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
      return {0.5f, 0.5f, 0};
    case PrimitiveShape::Box:
    case PrimitiveShape::Sphere:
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

}  // namespace rubble::desktop
