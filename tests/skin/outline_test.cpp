// Outline rings: hull geometry, the angular sort and placing the outline on the rope.
#include <gtest/gtest.h>

#include <vector>

#include "skin/FlutedOutline.h"
#include "skin/OutlineHull.h"
#include "skin/OutlineRing.h"
#include "skin/SkinTestSupport.h"

namespace ss {
namespace {

using test::Near;
using test::OwnedRing;

// The angle is the turn that takes centre-to-a onto centre-to-b, counter-clockwise about the axis.
// In the off-origin case the offsets are (1, 0, 0) and (0, −2, 0), a clockwise quarter turn about
// +z, hence 270 and not 90.
TEST(OutlineHullTest, AngleBetweenPoints) {
  struct Case {
    Vector3 a, center, b, axis;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0},
      {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 180},
      {{1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0, 0, 1}, 270},  // a quarter turn clockwise
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90},
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -1}, 270},  // same points, axis flipped
      {{1, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, 1}, 0},     // same ray
      {{3, 2, 5}, {2, 2, 5}, {2, 0, 5}, {0, 0, 1}, 270},   // off-origin centre
  };
  for (const auto& c : cases) {
    // The comparison does not wrap round: for the same-ray cases a result just under 360 would
    // fail, so rounding must not push a zero turn below zero.
    EXPECT_NEAR(OutlineHull::AngleBetweenPoints(c.a, c.center, c.b, c.axis), c.degrees, 1e-3f)
        << c.b.ToString() << " axis " << c.axis.ToString();
  }
}

// Two points on the same side of the centre do not count, although all three lie on one line. An
// offset of 0.01 across a unit arm is about 0.57° away from opposite, and that is already enough
// to be rejected.
TEST(OutlineHullTest, CollinearOnlyWhenExactlyOpposite) {
  EXPECT_TRUE(OutlineHull::PointsAreCollinear({1, 0, 0}, {0, 0, 0}, {-2, 0, 0}));
  EXPECT_FALSE(OutlineHull::PointsAreCollinear({1, 0, 0}, {0, 0, 0}, {2, 0, 0}));
  EXPECT_FALSE(OutlineHull::PointsAreCollinear({1, 0, 0}, {0, 0, 0}, {-1, 0.01f, 0}));
}

TEST(OutlineHullTest, SquareIsSortedCounterClockwise) {
  // The opposite vertex is put second on purpose, so the forward vector cannot be taken from the
  // first pair.
  std::vector<Vector3> square = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  Vector3 c = OutlineHull::GetHullCenter(square);
  EXPECT_TRUE(Near(c, {0, 0, 0}, 0));
  // The second vertex is exactly opposite the first and is skipped; the third gives +z.
  EXPECT_TRUE(Near(OutlineHull::CalculateHullForwardVector(square, c), {0, 0, 1}, 0));
  OutlineHull::SortVertices(square);
  // Vertex 0 is the zero direction and stays first; the others follow at 90°, 180° and 270° from
  // it.
  const Vector3 want[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(square[i], want[i], 0)) << i;
}

// Each vertex here either repeats vertex 0 or lies opposite it, so no pair spans a plane. The
// forward vector is then zero, and the sort must leave the order alone because it has no axis to
// turn about.
TEST(OutlineHullTest, DegenerateOutlinesHaveNoForwardAndStayUnsorted) {
  std::vector<Vector3> line = {{1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
  EXPECT_TRUE(Near(OutlineHull::CalculateHullForwardVector(line, {0, 0, 0}), {0, 0, 0}, 0));
  std::vector<Vector3> copy = line;
  OutlineHull::SortVertices(copy);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(copy[i], line[i], 0));
}

TEST(OutlineHullTest, ShuffledFlutedOutlineSortsBackIntoOrder) {
  MeshPtr fluted = MakeFlutedOutline(8);
  const std::vector<Vector3> ordered = fluted->vertices();
  ASSERT_EQ(ordered.size(), 32u);
  struct Case {
    std::size_t stride;
    bool counterClockwise;  // which way round the first non-opposite vertex lies from vertex 0
  };
  // Vertex 0 stays first; the rest are dealt out with a stride, so the vertex that fixes
  // the hull's axis lands on either side of vertex 0.
  for (Case c : {Case{1, true}, Case{5, true}, Case{29, false}, Case{31, false}}) {
    SCOPED_TRACE(c.stride);
    std::vector<Vector3> shuffled = {ordered[0]};
    // The strides are odd, so they share no factor with 32 and each index from 1 to 31 is dealt
    // exactly once. Stride 29 deals index 29 first, three places back from vertex 0, which gives
    // an axis along −z; stride 5 deals index 5 and gives +z.
    for (std::size_t i = 1; i < 32; ++i) shuffled.push_back(ordered[(i * c.stride) % 32]);
    Vector3 axis = OutlineHull::CalculateHullForwardVector(shuffled, OutlineHull::GetHullCenter(shuffled));
    EXPECT_TRUE(Near(axis, {0, 0, c.counterClockwise ? 1.0f : -1.0f}, 1e-6f));
    OutlineHull::SortVertices(shuffled);
    // Counter-clockwise about the hull's own axis: the drawn order, or its reverse.
    for (std::size_t i = 0; i < 32; ++i) {
      // About −z the drawn order runs backwards: i = 1 expects vertex 31. The modulo maps i = 0 to
      // vertex 0 instead of index 32, which is past the end.
      const Vector3 want = ordered[c.counterClockwise ? i : (32 - i) % 32];
      EXPECT_TRUE(Near(shuffled[i], want, 0)) << i;
    }
  }
}

TEST(OutlineRingTest, SortedSquarePlacedOnTheRope) {
  auto outline = std::make_shared<Mesh>();
  outline->SetVertices({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  OutlineRing ring;
  ring.Configure(0.5f, 1.0f, outline.get());
  // Four outline vertices plus a repeat of the first, so the seam can carry both v = 0 and v = 1.
  ASSERT_EQ(ring.VertexCount(), 5);
  OwnedRing out(5);
  RopeRingDescription desc;
  const float d = 1.75f;
  // The side vector comes before the forward here, the reverse of CircularRing::BuildRingDefault.
  // Both are Vector3, so swapping them still compiles.
  ring.BuildRingMesh(desc, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, d, false, false, out.view());
  const Vector3 points[] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {-0.5f, 0, 0}, {0, -0.5f, 0}, {0.5f, 0, 0}};
  const Vector3 normals[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
  const float v[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(Near(out.points[k], points[k], 1e-6f));
    EXPECT_TRUE(Near(out.normals[k], normals[k], 1e-6f));
    EXPECT_TRUE(Near(out.coords[k], {d, v[k]}, 0));
  }
}

TEST(OutlineRingTest, OutlineIsTurnedOntoTheRingsFrame) {
  // Unsorted, off-centre, unit-radius square scaled by the multiplier.
  auto outline = std::make_shared<Mesh>();
  outline->SetVertices({{3, 2, 0}, {1, 2, 0}, {2, 3, 0}, {2, 1, 0}});
  OutlineRing ring;
  ring.Configure(0.5f, 2.0f, outline.get());
  EXPECT_TRUE(Near(ring.outlineHullCenter(), {2, 2, 0}, 0));
  OwnedRing out(5);
  RopeRingDescription desc;
  // The outline lies in the xy plane and the rope runs along y, so the ring is only right if the
  // outline's own axis is turned onto forward.
  const Vector3 pos{1, 1, 1}, forward{0, 1, 0}, side{0, 0, 1};
  ring.BuildRingMesh(desc, pos, side, forward, 0, false, false, out.view());
  // Radius 0.5 times multiplier 2 gives an offset of 1, so vertex 0 lands at (1, 1, 2).
  EXPECT_TRUE(Near(out.points[0], pos + side * 1.0f, 1e-5f));  // vertex 0 along the side vector
  for (int k = 0; k < 4; ++k) {
    Vector3 off = out.points[k] - pos;
    EXPECT_NEAR(off.magnitude(), 1.0f, 1e-5f);             // radius × |d| × multiplier
    EXPECT_NEAR(Vector3::Dot(off, forward), 0.0f, 1e-5f);  // across the rope
    EXPECT_GT(Vector3::Dot(out.normals[k], off), 0.0f);    // facing outwards
  }
  // Counter-clockwise about forward: vertex 1 is vertex 0 turned by +90°.
  EXPECT_TRUE(Near(out.points[1] - pos, Quaternion::AngleAxis(90, forward) * side, 1e-5f));
}

TEST(OutlineRingTest, CapRingShrinksAndFacesOut) {
  MeshPtr fluted = MakeFlutedOutline(8);
  OutlineRing ring;
  ring.Configure(0.4f, 1.5f, fluted.get());
  RopeRingDescription desc;
  // The two forwards differ so that the normals show which one each cap uses: the head faces
  // against outForward, the tail against inForward.
  desc.inForward = {0, 0, 1};
  desc.outForward = {0, 1, 0};
  const Vector3 pos{2, 0, 0};
  for (bool head : {true, false}) {
    OwnedRing out(ring.VertexCount());
    ring.BuildRingMesh(desc, pos, {}, {0, 1, 0}, 0, head, !head, out.view());
    for (int k = 0; k < ring.VertexCount(); ++k) {
      // The bound is the cap radius times the ridge distance times the multiplier, 0.0015 here.
      // The configured radius of 0.4 must play no part.
      EXPECT_LE((out.points[k] - pos).magnitude(), 0.001f * 1.0f * 1.5f + 1e-6f);
      EXPECT_TRUE(Near(out.normals[k], head ? Vector3(0, -1, 0) : Vector3(0, 0, -1), 0));
    }
  }
}

TEST(OutlineRingTest, OutlineIsCachedOnFirstUseOnly) {
  auto a = std::make_shared<Mesh>();
  a->SetVertices({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
  auto b = MakeFlutedOutline(6);
  // Two rings show that the cache belongs to each ring: the second takes the six-ridge outline, 6
  // × 4 + 1 = 25 vertices, while the first keeps its square.
  OutlineRing first, second;
  first.Configure(1, 1, a.get());
  second.Configure(1, 1, b.get());
  first.Configure(1, 1, b.get());  // later outlines have no effect
  a->SetVertices({{5, 5, 5}});     // nor do later edits of the first
  EXPECT_EQ(first.VertexCount(), 5);
  EXPECT_EQ(second.VertexCount(), 25);
  // The cached copy is the sorted one: the mesh listed (−1, 0, 0) second.
  EXPECT_TRUE(Near(first.outlineMeshVertices()[1], {0, 1, 0}, 0));
}

// Configure accepts an outline without vertices and the count is 0, with no closing vertex added.
// The error only comes when a ring is built.
TEST(OutlineRingTest, EmptyOutlineIsAnErrorNotACrash) {
  auto empty = std::make_shared<Mesh>();
  OutlineRing ring;
  ring.Configure(1, 1, empty.get());
  EXPECT_EQ(ring.VertexCount(), 0);
  RopeRingDescription desc;
  EXPECT_THROW(ring.BuildRingMesh(desc, {}, {1, 0, 0}, {0, 0, 1}, 0, false, false, RopeRing{}), std::invalid_argument);
}

TEST(FlutedOutlineTest, RidgesAndValleysAroundTheUnitCircle) {
  // Eight ridges of four points each make 32 vertices, and a depth of 0.25 puts the valleys at 1 −
  // 0.25 = 0.75.
  MeshPtr m = MakeFlutedOutline(8, 0.25f, 4);
  const auto& v = m->vertices();
  ASSERT_EQ(v.size(), 32u);
  for (std::size_t k = 0; k < v.size(); ++k) {
    float r = v[k].magnitude();
    EXPECT_EQ(v[k].z, 0.0f);
    if (k % 4 == 0) {
      EXPECT_NEAR(r, 1.0f, 1e-6f) << k;  // ridge
    }
    if (k % 4 == 2) {
      EXPECT_NEAR(r, 0.75f, 1e-6f) << k;  // valley
    }
  }
  // The outline is drawn counter-clockwise about +z, which the shuffle test relies on when it
  // picks the expected order.
  EXPECT_TRUE(Near(OutlineHull::CalculateHullForwardVector(v, OutlineHull::GetHullCenter(v)), {0, 0, 1}, 1e-6f));
}

}  // namespace
}  // namespace ss
