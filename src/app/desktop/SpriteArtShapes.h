#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace rubble::desktop::art {

/// A point of a picture: x right, y up, the picture spanning -1..1 on both axes.
struct P {
  float x = 0, y = 0;
};

inline P operator+(P a, P b) {
  return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
inline P operator*(P a, float s) {
  return {a.x * s, a.y * s};
}

/// Straight (not premultiplied) colour, 0..1.
struct Paint {
  float r = 1, g = 1, b = 1, a = 1;
};

/// A paint darkened (f < 1) or lightened towards white (f > 1), alpha kept.
Paint Shade(Paint c, float f);

/// Signed distance to a shape: negative inside, in picture units.
using Sdf = std::function<float(P)>;

// Shapes, as signed distances, in picture units.
float Circle(P p, P centre, float radius);
float Box(P p, P centre, P halfSize, float cornerRadius);
float Capsule(P p, P a, P b, float radius);
/// A simple polygon, corners in either winding.
float Polygon(P p, const std::vector<P>& corners);
/// The corners of a star with `points` tips, the first pointing along `angle` (radians).
std::vector<P> StarCorners(P centre, float outer, float inner, int points, float angle);
/// A thick curve along points, round at the ends.
float Polyline(P p, const std::vector<P>& points, float radius);
/// `count` points along the parabola y = y0 + bend * x^2 for x from -halfWidth to halfWidth.
std::vector<P> Arc(P centre, float halfWidth, float bend, int count = 10);
/// The point turned by `angle` radians about `centre`.
P Turn(P p, P centre, float angle);

/// A picture painted layer by layer with antialiased edges.
class Painter {
 public:
  explicit Painter(int size);

  /// Paints `c` over what is there wherever `shape` is inside, softening the edge over `soft`
  /// picture units beyond one pixel (a blurred shadow has soft > 0).
  void Fill(const Sdf& shape, Paint c, float soft = 0);
  /// The shape in `fill` ringed outside by `outline`, `width` picture units wide.
  void Outlined(const Sdf& shape, Paint fill, Paint outline, float width);
  /// A soft shadow of the shape, shifted down.
  void Shadow(const Sdf& shape, float drop = 0.05f, float opacity = 0.25f);

  /// Rows from the top, straight alpha, 8 bits a channel.
  std::vector<uint8_t> Finish() const;

 private:
  int size_;
  /// Premultiplied, rows from the top.
  std::vector<Paint> pixels_;
};

}  // namespace rubble::desktop::art
