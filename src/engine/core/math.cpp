/*
 * Builds and applies rotations, and converts or adds numbers with clamping instead of overflow.
 * Euler() composes three AngleAxis() turns and eulerAngles() takes them apart again.
 * LookRotation() falls back on FromToRotation() when its directions are parallel, and that uses
 * AngleAxis() for opposite ones. Zero-length directions give the identity instead of a division by
 * zero. Applying a rotation assumes a unit quaternion.
 */
#include "engine/core/math.h"

#include <limits>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign of its input, so negative remainders are shifted up by a turn: -450 gives
// -90, then 270.
float NormalizeAngle(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  return r;
}
}  // namespace

bool ApproximatelyEqual(Vector3 a, Vector3 b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  const float len = axis.magnitude();
  if (len == 0) return identity();
  const float half = deg * kDegToRad * 0.5f;
  // Dividing by the length here normalises the axis, so callers may pass one of any non-zero
  // length.
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const float lengths = from.magnitude() * to.magnitude();
  // Written as a negated comparison so that NaN lengths also end here.
  if (!(lengths > 0)) return identity();
  const float cosine = Vector3::Dot(from, to) / lengths;
  if (cosine <= -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis square to `from`.
    Vector3 axis = Vector3::Cross(from, {1, 0, 0});
    // If `from` lies along x, the first cross product vanishes and y serves instead.
    if (axis.magnitude() < 1e-6f * from.magnitude()) axis = Vector3::Cross(from, {0, 1, 0});
    return AngleAxis(180.0f, axis);
  }
  // Half the angle: the quaternion (from × to, |from||to| + from · to), normalised.
  const Vector3 axis = Vector3::Cross(from, to);
  // From (0,1,0) to (1,0,0) the cross product is (0,0,-1) and w is 1 + 0; dividing by the square
  // root of 2 gives -90 degrees about z.
  const Quaternion q{axis.x, axis.y, axis.z, lengths + Vector3::Dot(from, to)};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  const Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  const Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  // The rightmost factor acts first, so changing this order would also break eulerAngles().
  return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation order z, x, y.
  const float sinX = 2.0f * (w * x - y * z);
  float ex;
  // Rounding can push the sine just past 1, where asin would return NaN.
  if (std::fabs(sinX) >= 1.0f) {
    ex = std::copysign(90.0f, sinX);
  } else {
    ex = std::asin(sinX) * kRadToDeg;
  }
  const float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
  const float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  return {NormalizeAngle(ex), NormalizeAngle(ey), NormalizeAngle(ez)};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const float length = forward.magnitude();
  if (!(length > 0)) return identity();
  const Vector3 z = forward / length;
  // With up (0,1,0) and forward (0,0,1) this gives (1,0,0).
  Vector3 x = Vector3::Cross(upwards, z);
  const float side = x.magnitude();
  if (!(side > 1e-6f)) return FromToRotation({0, 0, 1}, z);
  x = x / side;
  const Vector3 y = Vector3::Cross(z, x);
  // The rotation matrix with columns x, y, z, as a quaternion (largest component first, for precision).
  const float trace = x.x + y.y + z.z;
  // A trace near or below zero would make s tiny or NaN, so the other branches divide by a larger
  // component. Forward (0,0,-2) has trace -1 and takes the y branch: s is 4 and the result
  // (0,1,0,0), half a turn about y.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    return {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  }
  if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
    return {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  }
  if (y.y > z.z) {
    const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
    return {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  }
  const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
  return {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
}

int32_t SaturatingToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int64_t SaturatingToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Only operands of the same sign can overflow, so the sign of b tells which limit was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace engine
