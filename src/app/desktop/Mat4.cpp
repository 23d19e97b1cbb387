/*
 * Builds and applies the transforms for drawing. Points are column vectors with the translation in
 * the last column, so in a * b the right-hand matrix acts first. The rotating builders all start
 * from the turned axes that RotationColumns gives.
 */
#include "app/desktop/Mat4.h"

#include <cmath>
#include <numbers>

namespace rubble::desktop {
namespace {

/// The columns of the rotation matrix: where the rotation sends right, up and forward.
std::array<Vector3, 3> RotationColumns(Quaternion q) {
  return {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
}

// An axis scaled to nothing gets 0, so no infinity reaches the normals.
float SafeInverse(float s) {
  return std::abs(s) > 1e-8f ? 1.0f / s : 0.0f;
}

}  // namespace

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += At(row, k) * o.At(k, column);
      r.At(row, column) = sum;
    }
  }
  return r;
}

// Leaves out the bottom row, so it suits moves, turns and scales but not a perspective, which
// needs ToClip and its w.
Vector3 Mat4::TransformPoint(Vector3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

ClipPoint Mat4::ToClip(Vector3 p) const {
  auto row = [&](int r) { return At(r, 0) * p.x + At(r, 1) * p.y + At(r, 2) * p.z + At(r, 3); };
  return {row(0), row(1), row(2), row(3)};
}

Mat4 Mat4::TranslateRotateScale(Vector3 position, Quaternion rotation, Vector3 scale) {
  auto columns = RotationColumns(rotation);
  float s[3] = {scale.x, scale.y, scale.z};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.At(0, c) = columns[c].x * s[c];
    r.At(1, c) = columns[c].y * s[c];
    r.At(2, c) = columns[c].z * s[c];
  }
  r.At(0, 3) = position.x;
  r.At(1, 3) = position.y;
  r.At(2, 3) = position.z;
  return r;
}

Mat4 Mat4::InverseRigid(Vector3 position, Quaternion rotation) {
  auto columns = RotationColumns(rotation);
  Mat4 r;
  // The inverse rotation is the transpose: the rotated axes become the rows.
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) = columns[row].x;
    r.At(row, 1) = columns[row].y;
    r.At(row, 2) = columns[row].z;
    // Moves `position` itself to the origin. Scale is not undone, so this inverts only a move and
    // a turn.
    r.At(row, 3) = -Vector3::Dot(columns[row], position);
  }
  return r;
}

Mat4 Mat4::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  // The tangent of half the angle: dividing by 360 halves it and turns degrees into radians, so 90
  // degrees give 1.
  float t = std::tan(verticalFovDegrees * std::numbers::pi_v<float> / 360.0f);
  Mat4 r;
  r.m.fill(0);
  r.At(0, 0) = 1.0f / (t * aspect);
  r.At(1, 1) = 1.0f / t;
  // Depth runs from -1 at the near plane to 1 at the far one: with planes 1 and 3 these entries
  // are 2 and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3. The planes must differ.
  r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  // Makes w the distance along positive z, so dividing by it shrinks what is far away.
  r.At(3, 2) = 1;
  return r;
}

std::array<float, 9> NormalMatrix(Quaternion rotation, Vector3 scale) {
  auto columns = RotationColumns(rotation);
  // Dividing by the scale keeps normals at right angles to a stretched surface. Their length
  // changes, so they need normalising afterwards.
  float s[3] = {SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z)};
  std::array<float, 9> r{};
  for (size_t c = 0; c < 3; ++c) {
    // Stored column by column.
    r[c * 3 + 0] = columns[c].x * s[c];
    r[c * 3 + 1] = columns[c].y * s[c];
    r[c * 3 + 2] = columns[c].z * s[c];
  }
  return r;
}

}  // namespace rubble::desktop
