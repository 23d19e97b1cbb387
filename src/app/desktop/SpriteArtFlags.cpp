#include <algorithm>
#include <cmath>

#include "app/desktop/SpriteArtPictures.h"

namespace rubble::desktop::art {
namespace {

// The flags are 3:2 and sit in the middle of their square picture.
constexpr float kHalfWidth = 0.9f, kHalfHeight = 0.6f;

const Paint kColours[] = {{0.9f, 0.25f, 0.3f},  {0.2f, 0.45f, 0.85f}, {1, 1, 1},
                          {0.2f, 0.7f, 0.4f},   {1, 0.8f, 0.2f},      {0.55f, 0.3f, 0.75f},
                          {0.1f, 0.15f, 0.25f}, {1, 0.55f, 0.2f}};
enum Hue { Red, Blue, White, Green, Gold, Purple, Navy, Orange };

float Cloth(P p) {
  return Box(p, {0, 0}, {kHalfWidth, kHalfHeight}, 0.08f);
}

/// Paints `c` where both the cloth and `shape` are.
template <class Shape>
void On(Painter& painter, Hue c, Shape shape) {
  painter.Fill([=](P p) { return std::max(Cloth(p), shape(p)); }, kColours[c]);
}

/// Three bands, across (horizontal) or down.
void Bands(Painter& painter, bool horizontal, Hue a, Hue b, Hue c) {
  float third = (horizontal ? kHalfHeight : kHalfWidth) * 2 / 3;
  On(painter, b, [](P) { return -1.0f; });
  On(painter, a, [=](P p) { return third / 2 - (horizontal ? p.y : -p.x); });
  On(painter, c, [=](P p) { return third / 2 + (horizontal ? p.y : -p.x); });
}

}  // namespace

void PaintFlag(Painter& painter, int index) {
  painter.Shadow(Cloth, 0.04f, 0.2f);
  auto all = [](P) { return -1.0f; };
  switch (index) {
    case 0:
      Bands(painter, true, Purple, Gold, Green);
      break;
    case 1:
      Bands(painter, false, Blue, Orange, Blue);
      break;
    case 2:  // an off-centre cross
      On(painter, Purple, all);
      On(painter, Orange, [](P p) { return std::min(std::abs(p.y) - 0.13f, std::abs(p.x + 0.3f) - 0.13f); });
      break;
    case 3:  // a disc on a plain field
      On(painter, Navy, all);
      On(painter, Orange, [](P p) { return Circle(p, {0, 0}, 0.32f); });
      break;
    case 4:  // split along the diagonal
      On(painter, Red, all);
      On(painter, Gold, [](P p) { return (p.y - p.x * kHalfHeight / kHalfWidth) * 0.8f; });
      break;
    case 5:  // a triangle at the hoist over two bands
      On(painter, Gold, all);
      On(painter, Orange, [](P p) { return p.y; });
      On(painter, Navy, [](P p) {
        return Polygon(p, {{-kHalfWidth, kHalfHeight}, {-0.1f, 0}, {-kHalfWidth, -kHalfHeight}});
      });
      break;
    case 6:  // quarters
      On(painter, Purple, all);
      On(painter, White, [](P p) { return std::max(-p.x, p.y); });
      On(painter, White, [](P p) { return std::max(p.x, -p.y); });
      break;
    case 7:  // a star in the middle
      On(painter, Green, all);
      On(painter, White, [](P p) { return Polygon(p, StarCorners({0, 0}, 0.38f, 0.16f, 5, 1.5708f)); });
      break;
    case 8:  // a chevron
      On(painter, Blue, all);
      On(painter, White, [](P p) { return std::abs(p.y - (0.25f - std::abs(p.x) * 0.6f)) - 0.14f; });
      break;
    default:  // a saltire
      On(painter, Navy, all);
      On(painter, Orange,
         [](P p) { return std::min(std::abs(p.y - p.x * 0.66f), std::abs(p.y + p.x * 0.66f)) - 0.11f; });
      break;
  }
  // A thin dark rim, so that white edges read on light backgrounds.
  painter.Fill([](P p) { return std::abs(Cloth(p)) - 0.012f; }, {0.1f, 0.1f, 0.15f, 0.45f});
}

}  // namespace rubble::desktop::art
