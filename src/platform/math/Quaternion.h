#pragma once

#include "platform/math/Vector.h"

namespace rubble {

/// A rotation. Euler angles are in degrees and follow the game's convention: a positive angle about
/// up (y) turns forward (+z) toward +x, a positive angle about right (x) tilts forward downward, and
/// the three rotations apply about z first, then x, then y.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  /// The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  /// Normalised interpolation; t is clamped to 0..1 and the shorter way round is taken.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  /// Turns from `from` towards `to` by at most `maxDegrees`, never past it.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  /// The angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  /// Euler angles in degrees, each within [0, 360).
  Vector3 EulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;

  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const;
  bool operator==(const Quaternion&) const = default;
};

}  // namespace rubble
