/*
 * Builds, inverts, multiplies and compares affine matrices, and composes a transform's matrix with
 * those of its parents. Points are column vectors, so the right-hand factor of a product acts
 * first. TRS and InverseAffine fill only the top three rows and rely on the default identity for
 * the bottom row 0, 0, 0, 1.
 */
#include "engine/render/matrix4x4.h"

#include <cmath>

namespace engine {

// Scales, then rotates, then translates; the quaternion must be of unit length. Each column is a
// rotated axis times its scale: a 90 degree turn about y has yy = wy = 0.5, so local +z lands on
// +x.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r.m[0][0] = (1 - 2 * (yy + zz)) * scale.x;
  r.m[0][1] = 2 * (xy - wz) * scale.y;
  r.m[0][2] = 2 * (xz + wy) * scale.z;
  r.m[1][0] = 2 * (xy + wz) * scale.x;
  r.m[1][1] = (1 - 2 * (xx + zz)) * scale.y;
  r.m[1][2] = 2 * (yz - wx) * scale.z;
  r.m[2][0] = 2 * (xz - wy) * scale.x;
  r.m[2][1] = 2 * (yz + wx) * scale.y;
  r.m[2][2] = (1 - 2 * (xx + yy)) * scale.z;
  r.m[0][3] = position.x;
  r.m[1][3] = position.y;
  r.m[2][3] = position.z;
  return r;
}

// Divides the 3 x 3 part's adjugate by its determinant.
Matrix4x4 Matrix4x4::InverseAffine() const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  if (det == 0 || !std::isfinite(det)) return Identity();
  const float s = 1.0f / det;
  Matrix4x4 r;
  r.m[0][0] = (e * i - f * h) * s;
  r.m[0][1] = (c * h - b * i) * s;
  r.m[0][2] = (b * f - c * e) * s;
  r.m[1][0] = (f * g - d * i) * s;
  r.m[1][1] = (a * i - c * g) * s;
  r.m[1][2] = (c * d - a * f) * s;
  r.m[2][0] = (d * h - e * g) * s;
  r.m[2][1] = (b * g - a * h) * s;
  r.m[2][2] = (a * e - b * d) * s;
  const Vector3 t{m[0][3], m[1][3], m[2][3]};
  // Needs the inverted 3 x 3 part above. With scale 2 and x offset 6 it gives 0.5 and -3, so 8
  // maps back to 1.
  for (int row = 0; row < 3; ++row) r.m[row][3] = -(r.m[row][0] * t.x + r.m[row][1] * t.y + r.m[row][2] * t.z);
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r.m[row][col] = a.m[row][0] * b.m[0][col] + a.m[row][1] * b.m[1][col] + a.m[row][2] * b.m[2][col] +
                      a.m[row][3] * b.m[3][col];
    }
  }
  return r;
}

// Exact comparison without tolerance; a NaN element makes a matrix unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (a.m[row][col] != b.m[row][col]) return false;
    }
  }
  return true;
}

}  // namespace engine

#include "engine/core/transform.h"

namespace engine {

Matrix4x4 LocalToWorld(const Transform& transform) {
  Matrix4x4 local = Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
  auto parent = transform.parent();
  // Recurses to the root, parent on the left. A child at x = 3 under a parent at 10 with scale 2
  // ends at 16.
  return parent ? LocalToWorld(*parent) * local : local;
}

}  // namespace engine
