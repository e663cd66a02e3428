/*
 * Plane geometry on Vector3 values, without shared state: each result depends on the arguments
 * alone. The segment, ray and quadrilateral tests and the Z rotations work in the x-y plane; the Y
 * rotations and EvaluatePointToLine work in x-z. LineCrossRect turns its ray into a long segment
 * and tries it against the four edges with CheckCross, which decides by the signs of Cross.
 */
#include <algorithm>
#include <cmath>

#include "client/ui/scene/scene_helper_func.h"

namespace TemplatePlugins::Utility {

namespace {

using engine::Vector3;

// Single precision throughout, with the game's value of pi.
constexpr float kPi = 3.1415927f;

float Radians(float degrees) { return degrees / 180.0f * kPi; }

float Cross(Vector3 a, Vector3 b) { return a.x * b.y - a.y * b.x; }

// Lengths up to 1e-5 give the zero vector instead of a division by almost nothing.
Vector3 Normalised(Vector3 v) {
  const float length = v.magnitude();
  return length > 1e-5f ? v / length : Vector3::zero();
}

}  // namespace

Vector3 SceneHelperFunc::VectorRotateY(float angle) {
  const float a = Radians(angle);
  return {std::sin(a), 0, std::cos(a)};
}

Vector3 SceneHelperFunc::VectorRotateZ(float angle) {
  const float a = Radians(angle);
  return {std::sin(a), std::cos(a), 0};
}

// Turns +z towards +x: (0, 0, 1) by 90 degrees gives (1, 0, 0). The form without a vector is this
// one applied to (0, 0, 1).
Vector3 SceneHelperFunc::VectorRotateY(Vector3 v, float angle) {
  const float a = Radians(angle);
  const float s = std::sin(a), c = std::cos(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Vector3 SceneHelperFunc::VectorRotateZ(Vector3 v, float angle) {
  const float a = Radians(angle);
  const float s = std::sin(a), c = std::cos(a);
  return {v.x * c + v.y * s, -v.x * s + v.y * c, v.z};
}

float SceneHelperFunc::NormalizeAngle(float angle) {
  if (angle < 0) return angle + 360;
  if (angle > 360) return angle - 360;
  return angle;
}

// Angle is in radians here, unlike the rotations above. Axis must have unit length, or the result
// is scaled and skewed.
Vector3 SceneHelperFunc::RotateAngleAxis(Vector3 OldV, float Angle, Vector3 Axis) {
  const float s = std::sin(Angle), c = std::cos(Angle), t = 1 - c;
  const float x = Axis.x, y = Axis.y, z = Axis.z;
  const float u = OldV.x, v = OldV.y, w = OldV.z;
  return {u * (c + x * x * t) + v * (x * y * t - z * s) + w * (y * s + z * x * t),
          u * (z * s + x * y * t) + v * (c + y * y * t) + w * (y * z * t - x * s),
          u * (z * x * t - y * s) + v * (x * s + y * z * t) + w * (c + z * z * t)};
}

// The sign tells the side of the line through p1 and p2, and 0 means on it. For p1 at the origin
// and p2 at (0, 0, 1) the result is center.x.
float SceneHelperFunc::EvaluatePointToLine(Vector3 center, Vector3 p1, Vector3 p2) {
  return (p2.z - p1.z) * center.x + (p1.x - p2.x) * center.z + (p1.z * p2.x - p1.x * p2.z);
}

float SceneHelperFunc::CrossProduct(Vector3 p1, Vector3 p2) { return p1.x * p2.y - p1.y * p2.x; }

float SceneHelperFunc::Multiply(Vector3 p1, Vector3 p2, Vector3 p0) {
  return (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
}

bool SceneHelperFunc::CheckCross(Vector3 sp1, Vector3 ep1, Vector3 sp2, Vector3 ep2) {
  // Needed for collinear segments: (0,0)-(1,0) and (2,0)-(3,0) make all the products below zero,
  // and only their boxes show them apart.
  if (std::max(sp1.x, ep1.x) < std::min(sp2.x, ep2.x) || std::min(sp1.x, ep1.x) > std::max(sp2.x, ep2.x)) {
    return false;
  }
  if (std::max(sp1.y, ep1.y) < std::min(sp2.y, ep2.y) || std::min(sp1.y, ep1.y) > std::max(sp2.y, ep2.y)) {
    return false;
  }
  // The factors are swapped between c1 and c2, so equal signs mean that the ends lie on opposite
  // sides. For (0,0)-(2,2) and (0,2)-(2,0) both are 4. Zero means touching and passes.
  const float c1 = Cross(sp1 - sp2, ep2 - sp2);
  const float c2 = Cross(ep2 - sp2, ep1 - sp2);
  if (c1 * c2 < 0) return false;
  const float c3 = Cross(sp2 - sp1, ep1 - sp1);
  const float c4 = Cross(ep1 - sp1, ep2 - sp1);
  return c3 * c4 >= 0;
}

bool SceneHelperFunc::LineCrossRect(Vector3 start, Vector3 dir, Vector3 rp1, Vector3 rp2, Vector3 rp3,
                                    Vector3 rp4) {
  const Vector3 far = start + Normalised(dir) * 1000000.0f;
  return CheckCross(start, far, rp1, rp2) || CheckCross(start, far, rp2, rp3) || CheckCross(start, far, rp3, rp4) ||
         CheckCross(start, far, rp4, rp1);
}

bool SceneHelperFunc::IsContain(Vector3 mp1, Vector3 mp2, Vector3 mp3, Vector3 mp4, Vector3 mp) {
  auto planar = [](Vector3 v) { return engine::Vector2(v.x, v.y); };
  return engine::QuadContains(planar(mp1), planar(mp2), planar(mp3), planar(mp4), planar(mp));
}

}  // namespace TemplatePlugins::Utility
