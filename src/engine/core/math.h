#pragma once
// Small value types of the scene: vectors, quaternions, colours and rectangles.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  float magnitude() const { return std::sqrt(Dot(*this, *this)); }
};

bool ApproximatelyEqual(Vector3 a, Vector3 b, float tolerance = 1e-4f);

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Degrees, applied z, then x, then y (the engine's convention for Euler angles).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // The shortest turn that takes the direction `from` onto `to`; identity when either is the zero vector.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  Vector3 eulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  friend Quaternion operator*(Quaternion a, Quaternion b);
  friend Vector3 operator*(Quaternion q, Vector3 v);

  // The rotation whose z axis points along `forward` and whose y axis leans towards `upwards`; identity for
  // a zero `forward`, the shortest turn from z when `forward` is parallel to `upwards`.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = {0, 1, 0});
  friend constexpr bool operator==(Quaternion, Quaternion) = default;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  friend constexpr bool operator==(Color, Color) = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// Whether m lies in the quadrilateral q1 q2 q3 q4 (corners in order round it), its edges included: m is on
// the inner side of, or on, both pairs of opposite edges. Inline: hit tests run it for every bullet.
constexpr bool QuadContains(Vector2 q1, Vector2 q2, Vector2 q3, Vector2 q4, Vector2 m) {
  auto side = [m](Vector2 a, Vector2 b) { return (b.y - a.y) * (m.x - a.x) - (b.x - a.x) * (m.y - a.y); };
  return side(q2, q1) * side(q3, q4) <= 0 && side(q1, q4) * side(q2, q3) <= 0;
}

// Float to integer without undefined behaviour: NaN gives 0, out-of-range values clamp.
int32_t SaturatingToInt32(double value);
int64_t SaturatingToInt64(double value);
// a + b, clamped to the int64 range instead of overflowing (totals of sizes from outside).
int64_t SaturatingAdd(int64_t a, int64_t b);

}  // namespace engine
