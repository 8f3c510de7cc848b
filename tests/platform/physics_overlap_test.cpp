// Shape tests behind trigger contacts and ray casts.
#include <gtest/gtest.h>

#include "platform/physics/Overlap.h"

namespace ss {
namespace {

WorldBox Box(Vector3 c, Vector3 half, Quaternion rot = Quaternion::identity()) {
  WorldBox b;
  b.center = c;
  b.halfExtents = half;
  b.axis[0] = rot * Vector3::right();
  b.axis[1] = rot * Vector3::up();
  b.axis[2] = rot * Vector3::forward();
  return b;
}

TEST(PhysicsOverlap, SphereSphereTouchingCountsApartDoesNot) {
  struct Case {
    Vector3 b;
    bool expect;
  } cases[] = {{{1.5f, 0, 0}, true}, {{2.0f, 0, 0}, true}, {{2.01f, 0, 0}, false}, {{1.2f, 1.2f, 1.2f}, false}};
  for (auto& c : cases)
    EXPECT_EQ(overlap::SphereSphere({{0, 0, 0}, 1}, {c.b, 1}), c.expect) << c.b.ToString();
}

TEST(PhysicsOverlap, SphereBoxUsesTheBoxOrientation) {
  // A unit cube turned 45° about y reaches 0.707 along x; a sphere at x = 1.6 with
  // radius 1 touches it only because of the turn.
  WorldBox straight = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  WorldBox turned = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0));
  WorldSphere s{{1.6f, 0, 0}, 1.0f};
  EXPECT_FALSE(overlap::SphereBox(s, straight));
  EXPECT_TRUE(overlap::SphereBox(s, turned));
  // Near a corner of the straight box, the corner distance decides, not the face distances.
  WorldSphere corner{{1.0f, 1.0f, 0}, 0.6f};
  EXPECT_FALSE(overlap::SphereBox(corner, straight));
  EXPECT_TRUE(overlap::SphereBox({{1.0f, 1.0f, 0}, 0.75f}, straight));
}

TEST(PhysicsOverlap, BoxBoxFindsEdgeSeparation) {
  WorldBox a = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  struct Case {
    WorldBox b;
    bool expect;
  } cases[] = {
      {Box({0.9f, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
      {Box({1.1f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
      // Turned 45° about y the other box reaches 0.707 towards a: 0.5 + 0.707 > 1.15.
      {Box({1.15f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0)), true},
      // Both boxes tipped so that only an edge-cross axis separates them.
      {Box({1.05f, 1.05f, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(45, 0, 0)), false},
  };
  for (auto& c : cases) EXPECT_EQ(overlap::BoxBox(a, c.b), c.expect) << c.b.center.ToString();
}

TEST(PhysicsOverlap, RaysReportDistanceAndNormal) {
  Vector3 normal;
  EXPECT_FLOAT_EQ(overlap::RaySphere({0, 10, 0}, {0, -1, 0}, {{0, 0, 0}, 2}, normal), 8.0f);
  EXPECT_EQ(normal, Vector3::up());
  EXPECT_LT(overlap::RaySphere({0, 10, 0}, {0, 1, 0}, {{0, 0, 0}, 2}, normal), 0.0f);
  EXPECT_LT(overlap::RaySphere({3, 10, 0}, {0, -1, 0}, {{0, 0, 0}, 2}, normal), 0.0f);
  EXPECT_FLOAT_EQ(overlap::RaySphere({0, 1, 0}, {0, -1, 0}, {{0, 0, 0}, 2}, normal), 0.0f);

  WorldBox box = Box({0, 0, 0}, {1, 0.5f, 1});
  EXPECT_FLOAT_EQ(overlap::RayBox({0.3f, 5, 0.2f}, {0, -1, 0}, box, normal), 4.5f);
  EXPECT_EQ(normal, Vector3::up());
  EXPECT_FLOAT_EQ(overlap::RayBox({-4, 0, 0}, {1, 0, 0}, box, normal), 3.0f);
  EXPECT_EQ(normal, Vector3::left());
  EXPECT_LT(overlap::RayBox({1.5f, 5, 0}, {0, -1, 0}, box, normal), 0.0f);
  EXPECT_FLOAT_EQ(overlap::RayBox({0, 0, 0}, {0, -1, 0}, box, normal), 0.0f);
}

}  // namespace
}  // namespace ss
