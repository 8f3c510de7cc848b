/*
 * Gives the physics and transform code its small float vectors, with the arithmetic, interpolation
 * and projection they need. There is no shared state: the helpers take vectors by value and return
 * new ones, and only the compound assignments, the member Normalize() and the mutable index
 * operators write in place. Tolerances sit in the constants at the top, so normalising, comparing
 * and measuring angles treat tiny inputs the same way wherever they are called. Vector3 builds on
 * Vector2 through an implicit widening, and Vector4 adds a fourth component to either a full list
 * or a Vector3.
 */
#pragma once
// Vectors with the game's conventions: normalising a vector of length <= 1e-5 gives
// zero; two vectors are equal when their squared distance is below 9.99999944e-11;
// angles are unsigned degrees, 0 when either vector is (near) zero.
#include <cmath>
#include <string>

#include "platform/math/Mathf.h"

namespace ss {

// Compared with a plain length, unlike the two constants below, which are compared with squared
// quantities.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Compared with a squared distance, so it stands for a gap of about 1e-5 units. Equality is
// therefore not transitive: points at 0, 0.8e-5 and 1.6e-5 on one axis match their neighbours, yet
// the outer two differ.
inline constexpr float kEqualitySqrEpsilon = 9.99999944e-11f;
// Below this squared length a direction has no meaningful angle.
inline constexpr float kAngleSqrEpsilon = 1e-15f;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // (3, 4) has length 5 and gives (0.6, 0.8). The test is written as m > epsilon, so a NaN length
  // also fails it and yields zero instead of spreading.
  Vector2 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? Vector2(x / m, y / m) : Vector2();
  }
  // Index 0 selects x and any other value selects y, with no range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
  // t is clamped, so the result stays between a and b; at t = 1 rounding may leave it a hair away
  // from b.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
inline Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
inline Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
inline Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
// A vector holding NaN or infinity is unequal even to itself, because the difference becomes NaN
// and the comparison fails.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < kEqualitySqrEpsilon; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed where a Vector3 is expected and lands on the z = 0 plane.
  // The way back is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  // Squares overflow to infinity once a component passes roughly 1.8e19, so lengths and distances
  // built on this do too.
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const { return Normalize(*this); }
  // Changes this vector in place, while normalized() leaves it alone and returns a copy; both use
  // the static overload, so the zero rule is kept in one place.
  void Normalize() { *this = Normalize(*this); }
  // Indices 0 and 1 select x and y; any other value falls through to z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  explicit operator Vector2() const { return {x, y}; }

  static Vector3 Normalize(Vector3 v) {
    float m = v.magnitude();
    return m > kNormalizeEpsilon ? Vector3(v.x / m, v.y / m, v.z / m) : Vector3();
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: right × up gives (0, 0, 1), which is forward, and up
  // × right gives back. Parallel inputs give zero, which callers building axes or normals have to
  // expect.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
  // Unsigned angle in degrees; 0 when either vector is (near) zero.
  static float Angle(Vector3 from, Vector3 to) {
    // One root of the product of both squared lengths equals the product of the lengths, so
    // neither input needs normalising first.
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < kAngleSqrEpsilon) return 0.0f;
    // Rounding can push the ratio of parallel vectors just past 1, and acos would then return NaN;
    // the clamp keeps it in its domain.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
  }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Values of t outside 0..1 extrapolate: from 2 to 6 with t = 1.5 gives 8.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Works per component, so the result may be a corner that is neither input. fmin and fmax return
  // the other operand when one is NaN.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

  std::string ToString() const;
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
inline Vector3& operator/=(Vector3& a, float s) { return a = a / s; }
inline bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < kEqualitySqrEpsilon; }
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
// 0) gives dot 6, square 4, factor 1.5 and result (3, 0, 0). A near-zero normal gives zero.
inline Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = Dot(onNormal, onNormal);
  if (sqr < Mathf::Epsilon) return {};
  return onNormal * (Dot(v, onNormal) / sqr);
}
// Removes the part along n, so (3, 4, 0) with n = (2, 0, 0) leaves (0, 4, 0). A near-zero n leaves
// v unchanged, since its projection is zero.
inline Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
// Steps by at most maxDelta without overshooting: from 0 towards 10 by 3 gives 3, and from 9 it
// gives 10. A negative maxDelta moves away from the target.
inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // Returning target itself lets callers test for arrival without rounding error. The zero check
  // matters when maxDelta is negative, where the first test fails and the division below would be
  // by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  Vector3 xyz() const { return {x, y, z}; }
  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

inline Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline bool operator==(Vector4 a, Vector4 b) {
  // All four components count, so vectors that differ only in w are unequal.
  Vector4 d = a - b;
  return Vector4::Dot(d, d) < kEqualitySqrEpsilon;
}
inline bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

}  // namespace ss
