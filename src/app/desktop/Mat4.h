#pragma once

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace rubble::desktop {

/// A point in clip space, before the division by w.
struct ClipPoint {
  float x, y, z, w;
};

/// A 4x4 matrix in the column-major layout GL uniforms take. Coordinates are the game's: y up,
/// z forward, x right; a camera looks along its own +z.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
  float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
  const float* Data() const { return m.data(); }

  Mat4 operator*(const Mat4& o) const;
  Vector3 TransformPoint(Vector3 p) const;
  /// `p` through a projection, kept in clip space: no division, so points behind the camera stay
  /// apart from those in front.
  ClipPoint ToClip(Vector3 p) const;

  /// Translation, then rotation, then scale, as a transform places its unit shape.
  static Mat4 TranslateRotateScale(Vector3 position, Quaternion rotation, Vector3 scale);
  /// The inverse of a pose without scale: world to a camera's own space.
  static Mat4 InverseRigid(Vector3 position, Quaternion rotation);
  /// Camera space to clip space, matching Camera::WorldToScreenPoint: a point at depth z in front
  /// of the camera lands at x / (z tan(fov/2) aspect), y / (z tan(fov/2)); near maps to -1, far to 1.
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
};

/// The 3x3 matrix that carries normals for a rotation and scale: rotation times inverse scale,
/// column-major. A zero scale axis gives a zero column rather than infinities.
std::array<float, 9> NormalMatrix(Quaternion rotation, Vector3 scale);

}  // namespace rubble::desktop
