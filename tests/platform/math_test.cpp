// The vector conventions the game relies on, at their thresholds.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace ss {
namespace {

// Pins down numeric conventions of the math types, colours and random generator, mostly by
// comparing a result with a value worked out by hand or by a second route. Vector tests fix the
// cut-offs for normalising and equality, which later tests lean on when they compare vectors with
// EXPECT_EQ. Rotation tests fix handedness and order, and matrix tests fix the depth range. The
// random tests first use the shared generator, seeding it before they draw, then a local one.
TEST(Vector3Conventions, NormaliseThreshold) {
  EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized().sqrMagnitude(), 0.0f);
  EXPECT_EQ(Vector3(0, 0, 0).normalized().sqrMagnitude(), 0.0f);
  Vector3 justAbove = Vector3(1.01e-5f, 0, 0).normalized();
  EXPECT_NEAR(justAbove.x, 1.0f, 1e-6f);
}

TEST(Vector3Conventions, EqualityThreshold) {
  // Squared distance 9e-11 is equal; 1.1e-10 is not.
  EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(std::sqrt(9e-11f), 0, 0));
  // The limit applies to the squared distance and lies between the two values, so vectors about
  // 1e-5 apart still count as equal.
  EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(std::sqrt(1.1e-10f), 0, 0));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.001f));
}

TEST(Vector3Conventions, UnsignedAngle) {
  // The angle has no sign: up and down are both 90 from right. A zero vector has no direction and
  // gives 0.
  struct Case {
    Vector3 a, b;
    float degrees;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 90},  {{1, 0, 0}, {-1, 0, 0}, 180}, {{1, 0, 0}, {1, 0, 0}, 0},
      {{1, 0, 0}, {0, -1, 0}, 90}, {{0, 0, 0}, {1, 0, 0}, 0},   {{1, 1, 0}, {1, 0, 0}, 45},
  };
  for (auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-3f) << c.a.ToString();
}

// v cos θ + (n × v) sin θ + n (n · v)(1 − cos θ)
Vector3 Rodrigues(Vector3 v, Vector3 n, float deg) {
  float t = deg * Mathf::Deg2Rad;
  return v * std::cos(t) + Vector3::Cross(n, v) * std::sin(t) + n * Vector3::Dot(n, v) * (1 - std::cos(t));
}

TEST(QuaternionConventions, AngleAxisFollowsTheRotationFormula) {
  // The third axis is oblique, so a mixed-up component that the two main axes would hide shows
  // here.
  Vector3 axes[] = {{0, 1, 0}, {1, 0, 0}, Vector3(1, 2, 3).normalized()};
  Vector3 v{0.3f, -1.2f, 2.0f};
  for (auto n : axes)
    for (float deg : {30.0f, 90.0f, 181.0f, -45.0f}) {
      Vector3 q = Quaternion::AngleAxis(deg, n) * v;
      Vector3 r = Rodrigues(v, n, deg);
      EXPECT_NEAR(q.x, r.x, 1e-5f);
      EXPECT_NEAR(q.y, r.y, 1e-5f);
      EXPECT_NEAR(q.z, r.z, 1e-5f);
    }
  // Left-handed engine axes: a quarter turn about up takes forward to right.
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(QuaternionConventions, ShortestArc) {
  Vector3 a = Vector3(1, 0, 0), b = Vector3(0, 0, 1);
  Quaternion q = Quaternion::FromToRotation(a, b);
  Vector3 r = q * a;
  EXPECT_NEAR(r.z, 1, 1e-6f);
  float deg;
  Vector3 axis;
  q.ToAngleAxis(deg, axis);
  EXPECT_NEAR(deg, 90, 1e-3f);
  Vector3 expectedAxis = Vector3::Cross(a, b).normalized();
  // Both axes are unit vectors, so a dot product of 1 means the same direction. An opposite axis
  // would give -1.
  EXPECT_NEAR(Vector3::Dot(axis, expectedAxis), 1, 1e-5f);
  // Opposite directions still give a half turn that maps a onto b.
  Vector3 flipped = Quaternion::FromToRotation(a, -a) * a;
  EXPECT_NEAR(flipped.x, -1, 1e-5f);
}

TEST(QuaternionConventions, EulerOrderZThenXThenY) {
  Quaternion e = Quaternion::Euler(30, 60, 10);
  // The rightmost factor acts on a vector first: 10 about forward, then 30 about right, then 60
  // about up.
  Quaternion manual = Quaternion::AngleAxis(60, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                      Quaternion::AngleAxis(10, Vector3::forward());
  EXPECT_TRUE(e == manual);
  Vector3 back = e.eulerAngles();
  EXPECT_NEAR(back.x, 30, 1e-3f);
  EXPECT_NEAR(back.y, 60, 1e-3f);
  EXPECT_NEAR(back.z, 10, 1e-3f);
  // Angles come back in [0, 360).
  EXPECT_NEAR(Quaternion::Euler(0, -90, 0).eulerAngles().y, 270, 1e-3f);
  // Pitch down 90 turns forward to down.
  EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(QuaternionConventions, SlerpHalfway) {
  Quaternion a = Quaternion::identity(), b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::AngleAxis(45, Vector3::up()));
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
}

TEST(Matrix, TrsInverseRoundTrip) {
  // The scale differs per axis, so an inverse that undid the steps in the wrong order would not
  // return p.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{0.5f, -1, 2};
  Vector3 back = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
  EXPECT_EQ(back, p);
  EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
}

TEST(Matrix, PerspectiveMapsNearAndFarPlanes) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 1, 1, 100);
  // The view looks down negative z. The near plane at distance 1 lands on depth -1 and the far
  // plane at 100 on depth 1, after the divide by w.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1, 1e-4f);
}

TEST(ColorText, EightDigitHexAndComparison) {
  // Half of 255 is 127.5, which rounds up to 128, hex 80.
  EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "FF8000FF");
  // Six digits carry no alpha, so it becomes FF.
  EXPECT_EQ(Color::Hex("#FFD9E6").ToHex(), "FFD9E6FF");
  EXPECT_FALSE(Color::FromHex("#12345").has_value());
  EXPECT_FALSE(Color::FromHex("GG0000").has_value());
  // Differences below 1/255 per channel compare equal, as the text does.
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color(0.5011f, 0.5f, 0.5f));
  // A gap of 0.01 exceeds 1/255, about 0.0039, while the 0.0011 above stays below it.
  EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.51f, 0.5f, 0.5f));
}

TEST(RandomGenerator, DeterministicPerSeedAndStateRestoresExactly) {
  Random::InitState(12);
  int first[5];
  for (int& v : first) v = Random::Range(0, 1000);
  Random::InitState(12);
  for (int v : first) EXPECT_EQ(Random::Range(0, 1000), v);

  Random::InitState(99);
  // Draws once before saving, so that the state restored is not merely the one a fresh seed gives.
  Random::Range(0, 10);
  auto saved = Random::state();
  float a = Random::Range(0.0f, 1.0f);
  Random::InitState(7);  // reseed in between, as level loading does
  Random::Range(0, 5);
  Random::SetState(saved);
  // Exact equality is meant: the same state must give the same bits.
  EXPECT_EQ(Random::Range(0.0f, 1.0f), a);
}

TEST(RandomGenerator, RangesStayInBounds) {
  RandomGenerator g(5);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer upper bound is exclusive, so 10 is the largest draw; the float range below may
    // return its upper bound.
    int v = g.Range(1, 11);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 11);
    sawMin |= v == 1;
    sawMaxMinusOne |= v == 10;
    float f = g.Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    ASSERT_LE(g.insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
  }
  // Guards against a range that is too narrow, which the bounds checks alone would pass.
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(g.Range(4, 4), 4);
}

}  // namespace
}  // namespace ss
