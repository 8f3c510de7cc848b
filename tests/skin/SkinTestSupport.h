/*
 * Gives the skin tests vector comparisons that return a gtest assertion result, so a failed check
 * prints both values, and a holder with three equally long arrays from which a single ring can be
 * built outside a whole tube.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/Vector.h"
#include "skin/RopeRing.h"

namespace ss::test {

// Each axis is compared on its own, not the distance, so a point off by tol on all three axes
// still passes. A tol of 0 demands equal values, and a NaN fails.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
  Vector3 d = actual - expected;
  if (std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), want (" << expected.x << ", "
                                       << expected.y << ")";
}

// Storage for one ring built on its own.
struct OwnedRing {
  explicit OwnedRing(int n) : points(n), coords(n), normals(n) {}
  RopeRing view() { return {points, coords, normals}; }
  std::vector<Vector3> points;
  std::vector<Vector2> coords;
  std::vector<Vector3> normals;
};

}  // namespace ss::test
