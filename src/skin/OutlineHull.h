#pragma once
#include <span>

#include "platform/math/Vector.h"

namespace ss {

// Plane geometry of an outline (a flat closed loop of points around its centre): its
// centre, its normal and the counter-clockwise order of its points.
class OutlineHull {
 public:
  // True only when a and c lie in exactly opposite directions from b.
  static bool PointsAreCollinear(Vector3 a, Vector3 b, Vector3 c);
  static bool VectorsPointInOppositeDirections(Vector3 va, Vector3 vb);
  // Angle from a to b around `center`, counter-clockwise about `axis` (right-hand rule),
  // degrees in [0, 360].
  static float AngleBetweenPoints(Vector3 a, Vector3 center, Vector3 b, Vector3 axis);
  // Mean of the points; the caller makes sure there is at least one.
  static Vector3 GetHullCenter(std::span<const Vector3> vertices);
  // Unit normal of the outline's plane, turned so vertex 0 goes counter-clockwise towards
  // the first vertex not on its line through the centre; zero if there is none.
  static Vector3 CalculateHullForwardVector(std::span<const Vector3> vertices, Vector3 hullCenter);
  // Orders the points so each is followed by the next one counter-clockwise (a selection
  // pass: quadratic, run once per skin). A degenerate outline is left as it is.
  static void SortVertices(std::span<Vector3> vertices);
};

}  // namespace ss
