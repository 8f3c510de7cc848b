/*
 * Decides whether two placed shapes touch and where a ray first meets one. Colliders() picks the
 * pair test from the two shape kinds, while the ray functions are called directly for a known
 * shape. The tests keep no state and rely on box axes being unit length and mutually
 * perpendicular, and on ray directions being unit length.
 */
#include "platform/physics/Overlap.h"

#include <cmath>
#include <utility>

namespace ss::overlap {

bool SphereSphere(const WorldSphere& a, const WorldSphere& b) {
  float r = a.radius + b.radius;
  return (a.center - b.center).sqrMagnitude() <= r * r;
}

// Expresses p in the box's axes and clamps each coordinate to the half extent. A point inside is
// returned unchanged up to rounding, so SphereBox sees a distance near 0.
static Vector3 ClosestPointOnBox(Vector3 p, const WorldBox& b) {
  Vector3 d = p - b.center;
  Vector3 q = b.center;
  for (int i = 0; i < 3; ++i) {
    float dist = Mathf::Clamp(Vector3::Dot(d, b.axis[i]), -b.halfExtents[i], b.halfExtents[i]);
    q += b.axis[i] * dist;
  }
  return q;
}

bool SphereBox(const WorldSphere& s, const WorldBox& b) {
  return (ClosestPointOnBox(s.center, b) - s.center).sqrMagnitude() <= s.radius * s.radius;
}

// Half the length of the box's shadow on the axis. The axis need not be unit length, since BoxBox
// compares values that all scale with it.
static float Projected(const WorldBox& b, Vector3 axis) {
  return b.halfExtents.x * std::fabs(Vector3::Dot(b.axis[0], axis)) +
         b.halfExtents.y * std::fabs(Vector3::Dot(b.axis[1], axis)) +
         b.halfExtents.z * std::fabs(Vector3::Dot(b.axis[2], axis));
}

bool BoxBox(const WorldBox& a, const WorldBox& b) {
  Vector3 t = b.center - a.center;
  auto separated = [&](Vector3 axis) {
    // Cross products of near-parallel edges vanish; such axes separate nothing.
    if (axis.sqrMagnitude() < 1e-10f) return false;
    return std::fabs(Vector3::Dot(t, axis)) > Projected(a, axis) + Projected(b, axis);
  };
  // The six face axes come first because they are cheaper than the nine edge products; one
  // separating axis is enough to stop.
  for (int i = 0; i < 3; ++i) {
    if (separated(a.axis[i]) || separated(b.axis[i])) return false;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(Vector3::Cross(a.axis[i], b.axis[j]))) return false;
  return true;
}

bool Colliders(const Collider& a, const Collider& b) {
  ColliderShape sa = a.shape(), sb = b.shape();
  if (sa == ColliderShape::Mesh || sb == ColliderShape::Mesh) return false;  // rays only
  if (sa == ColliderShape::Sphere && sb == ColliderShape::Sphere) return SphereSphere(a.worldSphere(), b.worldSphere());
  if (sa == ColliderShape::Sphere) return SphereBox(a.worldSphere(), b.worldBox());
  // SphereBox takes the sphere first, so the arguments are swapped here.
  if (sb == ColliderShape::Sphere) return SphereBox(b.worldSphere(), a.worldBox());
  return BoxBox(a.worldBox(), b.worldBox());
}

// Solves t² + 2bt + c = 0, which holds only for a unit dir. From (0, 0, −5) along +z to a unit
// sphere at the origin: c = 24, b = −5, disc = 1, t = 4.
float RaySphere(Vector3 origin, Vector3 dir, const WorldSphere& s, Vector3& normal) {
  Vector3 m = origin - s.center;
  float c = m.sqrMagnitude() - s.radius * s.radius;
  if (c <= 0) {
    normal = -dir;
    return 0;
  }
  float b = Vector3::Dot(m, dir);
  if (b > 0) return -1;  // outside and pointing away
  float disc = b * b - c;
  if (disc < 0) return -1;
  float t = -b - std::sqrt(disc);
  normal = (origin + dir * t - s.center).normalized();
  return t;
}

float RayBox(Vector3 origin, Vector3 dir, const WorldBox& b, Vector3& normal) {
  // Slabs in the box's own axes.
  Vector3 p = b.center - origin;
  float tMin = 0, tMax = INFINITY;
  int hitAxis = -1;
  float hitSign = 1;
  for (int i = 0; i < 3; ++i) {
    // e is the distance to the box centre along this axis and f the ray's speed along it. With e =
    // 5, f = 1 and h = 1 the planes are crossed at 6 and 4, so after the swap the ray enters at 4
    // with the normal against the axis.
    float e = Vector3::Dot(b.axis[i], p);
    float f = Vector3::Dot(b.axis[i], dir);
    float h = b.halfExtents[i];
    if (std::fabs(f) > 1e-9f) {
      float t1 = (e + h) / f, t2 = (e - h) / f;
      // t1 meets the face at +h; a ray running along the axis enters through −h instead.
      float sign = 1;
      if (t1 > t2) {
        std::swap(t1, t2);
        sign = -1;
      }
      if (t1 > tMin) {
        tMin = t1;
        hitAxis = i;
        hitSign = sign;
      }
      if (t2 < tMax) tMax = t2;
      // The ray leaves one slab before it enters another, or the box lies behind the origin.
      if (tMin > tMax) return -1;
    } else if (-e - h > 0 || -e + h < 0) {
      return -1;  // parallel to the slab and outside it
    }
  }
  // No slab was entered after t = 0, so an origin exactly on a face the ray enters also counts as
  // inside.
  if (hitAxis < 0) {
    normal = -dir;  // the origin is inside the box
    return 0;
  }
  normal = b.axis[hitAxis] * hitSign;
  return tMin;
}

}  // namespace ss::overlap
