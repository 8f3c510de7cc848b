#pragma once
// 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty): what a UI element's pivot,
// rotation about z and scale make of its parent's space. Cheaper than a 4×4 matrix for
// the per-frame layout walk and exactly invertible for hit tests.
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"

namespace ss {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Translate(t) * Rotate(degrees) * Scale(s).
  static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
    const float r = degrees * 0.017453292519943295f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  // Identity-like fallback when the map is degenerate (an element scaled to zero).
  bool Inverse(Affine2D& out) const {
    const float det = determinant();
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
  // Length of the unit x vector after the map (horizontal scale).
  float scaleX() const { return std::sqrt(a * a + b * b); }
  float scaleY() const { return std::sqrt(c * c + d * d); }

  Matrix4x4 ToMatrix() const {
    Matrix4x4 m;
    m.m[0] = a, m.m[1] = b, m.m[4] = c, m.m[5] = d, m.m[12] = tx, m.m[13] = ty;
    return m;
  }
};

// (l * r)(p) = l(r(p)).
inline Affine2D operator*(const Affine2D& l, const Affine2D& r) {
  return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b, l.a * r.c + l.c * r.d, l.b * r.c + l.d * r.d,
          l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

}  // namespace ss
