// Circular rings: the whole-degree angular step, vertex order, seam and caps.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "skin/CircularRing.h"
#include "skin/CreamSkinBuilder.h"
#include "skin/SkinTestSupport.h"

namespace ss {
namespace {

using test::Near;
using test::OwnedRing;

struct CountCase {
  int sides;
  int step;
  int vertices;
  float lastV;
};

TEST(CircularRingTest, VertexCountsFollowTheWholeDegreeStep) {
  const CountCase cases[] = {
      {8, 45, 9, 1.0f},    {7, 51, 8, 1.0f},     // 0 … 357°: stops short of the first vertex, still v = 7 / 7
      {3, 120, 4, 1.0f},   {100, 3, 121, 1.2f},  // v runs past 1
      {360, 1, 361, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sides);
    EXPECT_EQ(CircularRing::AngularStep(c.sides), c.step);
    CircularRing ring;
    ring.Configure(1.0f, c.sides);
    ASSERT_EQ(ring.VertexCount(), c.vertices);
    OwnedRing out(c.vertices);
    RopeRingDescription desc;
    ring.BuildRingDefault(desc, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.5f, false, false, out.view());
    EXPECT_TRUE(Near(out.coords.back(), {2.5f, c.lastV}));
    // The last vertex sits at (count − 1) × step degrees.
    float last = static_cast<float>((c.vertices - 1) * c.step) * Mathf::Deg2Rad;
    EXPECT_TRUE(Near(out.points.back(), {std::cos(last), std::sin(last), 0}, 1e-5f));
  }
}

TEST(CircularRingTest, SidesAreClampedToAWorkableRange) {
  const std::pair<int, int> cases[] = {{-4, 3},  {0, 3},     {1, 3},     {2, 3},       {3, 3},
                                       {16, 16}, {360, 360}, {361, 360}, {100000, 360}};
  for (auto [in, out] : cases) EXPECT_EQ(CreamSkinBuilder::ClampSides(in), out) << in;
}

TEST(CircularRingTest, FourSidedRingGoesCounterClockwiseAboutForward) {
  CircularRing ring;
  ring.Configure(0.5f, 4);
  OwnedRing out(ring.VertexCount());
  ASSERT_EQ(out.points.size(), 5u);
  RopeRingDescription desc;
  const float d = 3.25f;
  ring.BuildRingDefault(desc, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, d, false, false, out.view());
  const Vector3 points[] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {-0.5f, 0, 0}, {0, -0.5f, 0}, {0.5f, 0, 0}};
  const Vector3 normals[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(Near(out.points[k], points[k], 1e-6f));
    EXPECT_TRUE(Near(out.normals[k], normals[k], 1e-6f));
    EXPECT_TRUE(Near(out.coords[k], {d, k * 0.25f}, 0));
  }
}

TEST(CircularRingTest, RingIsPlacedAroundPosAcrossAnyForward) {
  CircularRing ring;
  ring.Configure(0.3f, 8);
  OwnedRing out(ring.VertexCount());
  RopeRingDescription desc;
  const Vector3 pos{1, 2, 3};
  const Vector3 forward = Vector3(1, 1, 0) * 3.0f;  // not unit: the axis is normalised
  const Vector3 side = Vector3(1, -1, 0.5f).normalized();
  ASSERT_NEAR(Vector3::Dot(side.normalized(), forward.normalized()), 0, 1e-6f);
  ring.BuildRingDefault(desc, pos, forward, side, 0, false, false, out.view());
  for (int k = 0; k < ring.VertexCount(); ++k) {
    Vector3 off = out.points[k] - pos;
    EXPECT_NEAR(off.magnitude(), 0.3f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(off, forward.normalized()), 0, 1e-5f);
    EXPECT_TRUE(Near(out.normals[k], off.normalized(), 1e-5f));
  }
  // Vertex 1 is vertex 0 turned 45° counter-clockwise about forward.
  Vector3 expected1 = Quaternion::AngleAxis(45, forward) * (side * 0.3f);
  EXPECT_TRUE(Near(out.points[1] - pos, expected1, 1e-5f));
}

TEST(CircularRingTest, CapRingsCollapseAndFaceOutOfTheTube) {
  CircularRing ring;
  ring.Configure(2.0f, 8);
  RopeRingDescription desc;
  desc.inForward = {0, 1, 0};
  desc.outForward = {1, 0, 0};
  struct CapCase {
    bool head, tail;
    Vector3 side;
    float within;
    Vector3 normal;
  };
  const CapCase cases[] = {
      // A cap clone's side vector is zero: the ring is a single point.
      {true, false, {0, 0, 0}, 0.0f, {-1, 0, 0}},
      {false, true, {0, 0, 0}, 0.0f, {0, -1, 0}},
      // With a real side vector the cap still shrinks to the cap radius.
      {true, false, {0, 0, 1}, 0.001f, {-1, 0, 0}},
  };
  const Vector3 pos{4, 5, 6};
  for (const auto& c : cases) {
    OwnedRing out(ring.VertexCount());
    ring.BuildRingDefault(desc, pos, {0, 1, 0}, c.side, 0, c.head, c.tail, out.view());
    for (int k = 0; k < ring.VertexCount(); ++k) {
      EXPECT_LE((out.points[k] - pos).magnitude(), c.within + 1e-7f);
      EXPECT_TRUE(Near(out.normals[k], c.normal, 0));
    }
  }
}

TEST(CircularRingTest, RingWithoutForwardNormalisesEachOffset) {
  // With no forward there is no axis to turn the side vector about: every offset is the
  // side vector scaled by cos θ, so its length is not the ring's. Each normal must be its
  // own offset normalised (zero where the offset vanishes), and with a local space that
  // world normal taken through the matrix, as for any other ring.
  const Matrix4x4 turned = Matrix4x4::TRS({3, -1, 2}, Quaternion::AngleAxis(30, Vector3(0, 1, 1)), Vector3(2, 1, 0.5f));
  struct Case {
    int sides;
    Vector3 forward;
    Vector3 side;
  };
  const Case cases[] = {
      {3, {0, 0, 0}, Vector3(0, 1, 1).normalized()},
      {4, {0, 0, 0}, {1, 0, 0}},
      {8, {0, 0, 0}, Vector3(1, -2, 0.5f).normalized()},
      {6, {0, 4e-6f, 0}, {0, 0, 1}},  // below the normalising threshold: no forward either
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sides);
    CircularRing ring;
    ring.Configure(0.5f, c.sides);
    RopeRingDescription desc;
    const Vector3 pos{1, 0, 0};
    OwnedRing world(ring.VertexCount()), local(ring.VertexCount());
    ring.BuildRingDefault(desc, pos, c.forward, c.side, 0, false, false, world.view());
    ring.BuildRingDefault(desc, pos, c.forward, c.side, 0, false, false, local.view(), &turned);
    int unit = 0;
    for (int k = 0; k < ring.VertexCount(); ++k) {
      SCOPED_TRACE(k);
      const Vector3 offset = world.points[k] - pos;
      EXPECT_TRUE(Near(world.normals[k], offset.normalized(), 1e-6f));
      EXPECT_TRUE(Near(local.normals[k], turned.MultiplyVector(world.normals[k]), 1e-5f));
      unit += std::fabs(world.normals[k].magnitude() - 1.0f) < 1e-6f;
    }
    // Only the vertices a quarter turn from the side vector may lack a normal.
    EXPECT_GE(unit, ring.VertexCount() - 2);
  }
}

TEST(CircularRingTest, RingsBuiltTogetherMatchRingsBuiltOneByOne) {
  // The lane path works out four ring frames at once; every lane, whichever rings share
  // its group, must give the mesh the one-ring path gives, bit for bit.
  CircularRing ring;
  ring.Configure(0.3f, 7);
  RopeRingDescription desc;
  desc.inForward = {0, 1, 0};
  desc.outForward = {1, 0, 0};
  const Vector3 side = Vector3(1, 1, 1).normalized();
  std::vector<RingPlacement> placements;
  const Vector3 forwards[] = {{0, 0, 1}, {0, 0, 0}, {2, -1, 0.5f}, {0, 0, 0}, {1e-6f, 0, 0}, {0, 3, 0}};
  for (std::size_t i = 0; i < 11; ++i) {
    RingPlacement p;
    p.ringDesc = &desc;
    p.pos = {0.5f * i, 0.25f * i, -0.1f * i};
    p.forward = forwards[i % std::size(forwards)];
    p.sideVector = side;
    p.distance = 0.7f * i;
    p.isHeadCap = i == 0;
    p.isTailCap = i == 10;
    placements.push_back(p);
  }
  const Matrix4x4 turned = Matrix4x4::TRS({3, -1, 2}, Quaternion::AngleAxis(30, Vector3(0, 1, 1)), Vector3(2, 1, 0.5f));
  for (const Matrix4x4* space : {static_cast<const Matrix4x4*>(nullptr), &turned}) {
    SCOPED_TRACE(space ? "local" : "world");
    std::vector<OwnedRing> together(placements.size(), OwnedRing(ring.VertexCount()));
    std::vector<RopeRing> views;
    for (auto& o : together) views.push_back(o.view());
    ring.BuildRings(placements, views, space);
    for (std::size_t i = 0; i < placements.size(); ++i) {
      SCOPED_TRACE(i);
      const RingPlacement& p = placements[i];
      OwnedRing alone(ring.VertexCount());
      ring.BuildRingDefault(desc, p.pos, p.forward, p.sideVector, p.distance, p.isHeadCap, p.isTailCap, alone.view(),
                            space);
      const std::size_t n = alone.points.size();
      EXPECT_EQ(std::memcmp(alone.points.data(), together[i].points.data(), n * sizeof(Vector3)), 0);
      EXPECT_EQ(std::memcmp(alone.normals.data(), together[i].normals.data(), n * sizeof(Vector3)), 0);
      EXPECT_EQ(std::memcmp(alone.coords.data(), together[i].coords.data(), n * sizeof(Vector2)), 0);
    }
  }
}

}  // namespace
}  // namespace ss
