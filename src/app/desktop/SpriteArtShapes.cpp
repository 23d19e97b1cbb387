/*
 * Paints small pictures from signed distances: the shape functions tell how far a point lies from
 * an outline, and Painter::Fill turns that distance at a pixel's centre into coverage and blends
 * the colour over the premultiplied pixels. Outlined and Shadow go through Fill with a changed
 * distance, so the order of the calls is the order of the layers. Finish divides the alpha back
 * out and packs bytes.
 */
#include "app/desktop/SpriteArtShapes.h"

#include <algorithm>
#include <cmath>

namespace rubble::desktop::art {
namespace {

float Dot(P a, P b) {
  return a.x * b.x + a.y * b.y;
}

float Length(P a) {
  return std::sqrt(Dot(a, a));
}

}  // namespace

// Up to 1 the channels scale; above it they move towards white by f - 1, so f = 1.5 takes 0.4 to
// 0.7, and 2 or more gives white.
Paint Shade(Paint c, float f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  float t = std::min(f - 1, 1.0f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

float Circle(P p, P centre, float radius) {
  return Length(p - centre) - radius;
}

float Box(P p, P centre, P halfSize, float cornerRadius) {
  // By symmetry one corner stands for all four: q is the offset from the centre of its rounding
  // circle.
  P q{std::abs(p.x - centre.x) - halfSize.x + cornerRadius, std::abs(p.y - centre.y) - halfSize.y + cornerRadius};
  P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float Capsule(P p, P a, P b, float radius) {
  P pa = p - a, ba = b - a;
  // When a and b coincide the division would be by zero; 0 makes the capsule a circle about a.
  float along = Dot(ba, ba) > 0 ? std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f) : 0;
  return Length(pa - ba * along) - radius;
}

// Needs at least one corner, and neighbouring corners must differ, since an edge's squared length
// is a divisor.
float Polygon(P p, const std::vector<P>& v) {
  // Distance to the nearest edge, signed by the crossing count of a ray to the right.
  float d = Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    P e = v[j] - v[i], w = p - v[i];
    P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    // One end counts as level and the other does not, so a ray through a corner crosses once, not
    // twice.
    bool up = p.y >= v[i].y, down = p.y < v[j].y;
    bool left = e.x * w.y > e.y * w.x;
    if ((up && down && left) || (!up && !down && !left)) inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<P> StarCorners(P centre, float outer, float inner, int points, float angle) {
  std::vector<P> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate half a tip's spacing apart: 5 points give 10 corners, 36 degrees
    // from one to the next.
    float a = angle + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
    float r = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return corners;
}

float Polyline(P p, const std::vector<P>& points, float radius) {
  // Stays this far away for fewer than two points, so such a curve paints nothing.
  float d = 1e9f;
  for (size_t i = 1; i < points.size(); ++i)
    d = std::min(d, Capsule(p, points[i - 1], points[i], radius));
  return d;
}

std::vector<P> Arc(P centre, float halfWidth, float bend, int count) {
  std::vector<P> points;
  for (int i = 0; i < count; ++i) {
    // Divides by count - 1 to reach both ends, so count must be at least 2.
    float x = -halfWidth + 2 * halfWidth * static_cast<float>(i) / static_cast<float>(count - 1);
    points.push_back({centre.x + x, centre.y + bend * x * x});
  }
  return points;
}

P Turn(P p, P centre, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  P d = p - centre;
  return {centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y};
}

Painter::Painter(int size) : size_(size), pixels_(static_cast<size_t>(size) * size, Paint{0, 0, 0, 0}) {}

void Painter::Fill(const Sdf& shape, Paint c, float soft) {
  const float pixel = 2.0f / static_cast<float>(size_);
  // Coverage falls from 1 to 0 over a band this wide, centred on the outline, where it is one
  // half.
  const float edge = pixel + soft;
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      // Samples pixel centres and flips y: at size 4 the first pixel is sampled at (-0.75, 0.75).
      P p{(static_cast<float>(x) + 0.5f) * pixel - 1, 1 - (static_cast<float>(y) + 0.5f) * pixel};
      float coverage = std::clamp(0.5f - shape(p) / edge, 0.0f, 1.0f) * c.a;
      if (coverage <= 0) continue;
      Paint& to = pixels_[static_cast<size_t>(y) * size_ + x];
      to.r = c.r * coverage + to.r * (1 - coverage);
      to.g = c.g * coverage + to.g * (1 - coverage);
      to.b = c.b * coverage + to.b * (1 - coverage);
      to.a = coverage + to.a * (1 - coverage);
    }
  }
}

void Painter::Outlined(const Sdf& shape, Paint fill, Paint outline, float width) {
  // Taking width off the distance grows the shape. The outline is painted under the whole fill, so
  // a translucent fill lets it show through.
  Fill([&](P p) { return shape(p) - width; }, outline);
  Fill(shape, fill);
}

void Painter::Shadow(const Sdf& shape, float drop, float opacity) {
  // Looking up the shape drop higher moves its picture down by the same amount.
  Fill([&](P p) { return shape({p.x, p.y + drop}); }, {0, 0, 0, opacity}, 0.08f);
}

std::vector<uint8_t> Painter::Finish() const {
  std::vector<uint8_t> rgba;
  rgba.reserve(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (const Paint& c : pixels_) {
    // Untouched pixels have no alpha to divide by and come out as transparent black.
    float un = c.a > 0 ? 1 / c.a : 0;
    rgba.insert(rgba.end(), {byte(c.r * un), byte(c.g * un), byte(c.b * un), byte(c.a)});
  }
  return rgba;
}

}  // namespace rubble::desktop::art
