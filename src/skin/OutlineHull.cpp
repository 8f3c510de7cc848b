/*
 * Finds an outline's centre and normal, then sorts its points by their angle about that normal.
 * The normal takes its sign from vertex 0, so the order the points arrive in decides which way
 * round counts as counter-clockwise.
 */
#include "skin/OutlineHull.h"

#include <utility>

namespace ss {

bool OutlineHull::PointsAreCollinear(Vector3 a, Vector3 b, Vector3 c) {
  return Vector3::Dot((a - b).normalized(), (c - b).normalized()) <= -1.0f;
}

bool OutlineHull::VectorsPointInOppositeDirections(Vector3 va, Vector3 vb) {
  return Vector3::Dot(va.normalized(), vb.normalized()) < 0.0f;
}

float OutlineHull::AngleBetweenPoints(Vector3 a, Vector3 center, Vector3 b, Vector3 axis) {
  if (a == b) return 0.0f;
  if (PointsAreCollinear(a, center, b)) return 180.0f;
  Vector3 n = Vector3::Cross((a - center).normalized(), (b - center).normalized());
  float theta = Vector3::Angle(a - center, b - center);
  // The angle alone stops at 180°, so the cross product picks the side: about +z, from (1, 0, 0)
  // to (0, -1, 0) theta is 90°, n points to -z and the result is 270°.
  return VectorsPointInOppositeDirections(axis, n) ? 360.0f - theta : theta;
}

Vector3 OutlineHull::GetHullCenter(std::span<const Vector3> vertices) {
  Vector3 sum;
  for (Vector3 v : vertices) sum += v;
  return sum / static_cast<float>(vertices.size());
}

Vector3 OutlineHull::CalculateHullForwardVector(std::span<const Vector3> vertices, Vector3 hullCenter) {
  if (vertices.empty()) return {};
  Vector3 v0 = vertices[0];
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    Vector3 vi = vertices[i];
    // Such a point spans no plane with v0 and the centre, so its cross product would have no
    // direction.
    if (vi == v0 || PointsAreCollinear(v0, hullCenter, vi)) continue;
    return Vector3::Cross((v0 - hullCenter).normalized(), (vi - hullCenter).normalized()).normalized();
  }
  return {};
}

void OutlineHull::SortVertices(std::span<Vector3> vertices) {
  if (vertices.empty()) return;
  Vector3 c = GetHullCenter(vertices);
  Vector3 axis = CalculateHullForwardVector(vertices, c);
  if (axis == Vector3::zero()) return;
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    float best = 3.4028235e38f;
    for (std::size_t j = i + 1; j < n; ++j) {
      float a = AngleBetweenPoints(vertices[i], c, vertices[j], axis);
      if (a < best) {
        // Slot i + 1 holds the nearest point found so far, and the one it displaces stays among
        // those still to be ordered. Vertex 0 never moves.
        std::swap(vertices[i + 1], vertices[j]);
        best = a;
      }
    }
  }
}

}  // namespace ss
