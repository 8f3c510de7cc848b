// Laying the rope over the skeleton: side vectors, joints on the bend arc, distances,
// forwards and cap clones.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "skin/RopeDescriber.h"
#include "skin/SkinTestSupport.h"

namespace ss {
namespace {

using test::Near;

// A right-angle bend worked through by hand, which pins the order of the passes: distances use the
// joints as first placed, while the forwards use them after the exchange.
TEST(RopeDescriberTest, WorkedBend) {
  const std::vector<Vector3> skeleton = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  RopeDescriber d;
  RopeDescription& rope = d.BuildRopeDescription(skeleton, Matrix4x4::identity(), false, false);

  const auto& sides = d.sideVectors();
  ASSERT_EQ(sides.size(), 3u);
  // (1, 1, 1) with its x part removed and normalised. The quarter turn from x to y then carries it
  // to (−0.7071, 0, 0.7071), and the last point, with no segment leaving it, repeats the one
  // before.
  EXPECT_TRUE(Near(sides[0], {0, 0.7071f, 0.7071f}));
  EXPECT_TRUE(Near(sides[1], {-0.7071f, 0, 0.7071f}));
  EXPECT_TRUE(Near(sides[2], {-0.7071f, 0, 0.7071f}));

  ASSERT_EQ(rope.RingDescriptions.size(), 3u);
  const RopeRingDescription& first = rope.RingDescriptions[0];
  const RopeRingDescription& mid = rope.RingDescriptions[1];
  const RopeRingDescription& last = rope.RingDescriptions[2];
  // This is the normalised sum of the side vectors before and after the bend: (−0.7071, 0.7071,
  // 1.4142) divided by 1.7321.
  EXPECT_TRUE(Near(mid.sideVector, {-0.4082f, 0.4082f, 0.8165f}));
  // The middle joint is moved off the bone at (1, 0, 0) by about 0.1547, directly against the side
  // vector.
  EXPECT_TRUE(Near(mid.middlePosition, {1.0632f, -0.0632f, -0.1263f}));
  // Pass 3 puts in at (1.4714, 0.2357, −0.2357) and out at (0.7643, −0.4714, −0.2357);
  // the order fix then exchanges them.
  EXPECT_TRUE(Near(mid.outPosition, {1.4714f, 0.2357f, -0.2357f}));
  EXPECT_TRUE(Near(mid.inPosition, {0.7643f, -0.4714f, -0.2357f}));
  // Distances were taken before the exchange.
  EXPECT_NEAR(mid.inDistanceFromRoot, 1.5087f, 1e-3f);
  // Each half of the bend adds its chord of 0.5176: 1.5087 + 0.5176 = 2.0263, and the same again
  // gives 2.5440.
  EXPECT_NEAR(mid.middleDistanceFromRoot, 2.0263f, 1e-3f);
  EXPECT_NEAR(mid.outDistanceFromRoot, 2.5440f, 1e-3f);
  // The direction from the first point to the exchanged in position. Using the position before the
  // exchange would give a positive y here.
  EXPECT_TRUE(Near(mid.inForward, {0.8232f, -0.5078f, -0.2539f}));
  EXPECT_TRUE(Near(mid.middleForward, {0.7071f, 0.7071f, 0}));
  EXPECT_TRUE(Near(mid.outForward, {-0.5078f, 0.8232f, 0.2539f}));
  // An end has a segment on one side only, so its three forwards all take the direction of that
  // segment.
  for (Vector3 f : {first.inForward, first.middleForward, first.outForward})
    EXPECT_TRUE(Near(f, {0.8232f, -0.5078f, -0.2539f}));
  for (Vector3 f : {last.inForward, last.middleForward, last.outForward})
    EXPECT_TRUE(Near(f, {-0.5078f, 0.8232f, 0.2539f}));
  // The out distance of 2.5440 plus 1.5087, the straight stretch from the exchanged in position to
  // (1, 1, 0).
  EXPECT_NEAR(rope.RopeLength, 4.0527f, 1e-3f);
  EXPECT_EQ(rope.RingDescriptionsTotal, 3);
  // Links and indices.
  EXPECT_EQ(first.previous, nullptr);
  // The links are addresses of elements in the vector, so anything that moves the entries after
  // linking would leave them dangling.
  EXPECT_EQ(first.next, &mid);
  EXPECT_EQ(mid.previous, &first);
  EXPECT_EQ(mid.next, &last);
  EXPECT_EQ(last.next, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rope.RingDescriptions[static_cast<std::size_t>(i)].boneIndex, i);
    EXPECT_EQ(rope.RingDescriptions[static_cast<std::size_t>(i)].ringIndex, i);
  }
}

TEST(RopeDescriberTest, SideVectorsStartFromTheObjectsOwnDiagonal) {
  // The first side vector comes from the object's (1, 1, 1) direction: turning the object
  // a quarter turn about the rope turns the seam with it.
  const std::vector<Vector3> skeleton = {{0, 0, 0}, {2, 0, 0}};
  RopeDescriber d;
  Matrix4x4 turned = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::right()));
  const auto& s = d.CalculateSideVectors(skeleton, turned);
  // (1, 1, 1) turned by 90° about x is (1, −1, 1); across the x axis that is (0, −1, 1).
  EXPECT_TRUE(Near(s[0], {0, -0.7071f, 0.7071f}));
  // On a straight rope there is no turn to apply, so the side vector is carried along unchanged.
  EXPECT_TRUE(Near(s[1], s[0]));
}

TEST(RopeDescriberTest, SideVectorsStayPerpendicularAlongACurl) {
  // Forty points turning 0.3 radians at a time, nearly two full turns with a steady rise, so an
  // error that builds up from point to point would show.
  std::vector<Vector3> skeleton;
  for (int i = 0; i < 40; ++i) {
    float a = i * 0.3f;
    skeleton.push_back({std::cos(a) * 2, i * 0.1f, std::sin(a) * 2});
  }
  RopeDescriber d;
  const auto& s = d.CalculateSideVectors(skeleton, Matrix4x4::identity());
  ASSERT_EQ(s.size(), skeleton.size());
  // The loop stops before the last point, which has no leaving segment; its side vector is checked
  // afterwards as an exact copy of its neighbour's.
  for (std::size_t i = 0; i + 1 < skeleton.size(); ++i) {
    Vector3 leaving = (skeleton[i + 1] - skeleton[i]).normalized();
    EXPECT_NEAR(s[i].magnitude(), 1.0f, 1e-4f) << i;
    EXPECT_NEAR(Vector3::Dot(s[i], leaving), 0.0f, 1e-3f) << i;
  }
  EXPECT_TRUE(Near(s.back(), s[s.size() - 2], 0));
}

TEST(RopeDescriberTest, TooFewPointsIsAnError) {
  RopeDescriber d;
  // A single point has no segment, so there is no direction to set a side vector across.
  const std::vector<Vector3> one = {{0, 0, 0}};
  try {
    d.CalculateSideVectors(one, Matrix4x4::identity());
    // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW because
    // the message text is checked too.
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "invalid skeleton : too few rings.");
  }
}

TEST(RopeDescriberTest, StraightRopeKeepsJointsOnTheBones) {
  const std::vector<Vector3> skeleton = {{0, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 3.5f, 0}};
  RopeDescriber d;
  RopeDescription& rope = d.BuildRopeDescription(skeleton, Matrix4x4::identity(), false, false);
  // Running sums of the segment lengths 1, 2 and 0.5.
  const float cumulative[] = {0, 1, 3, 3.5f};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& e = rope.RingDescriptions[i];
    EXPECT_TRUE(Near(e.inPosition, skeleton[i]));
    EXPECT_TRUE(Near(e.middlePosition, skeleton[i]));
    EXPECT_TRUE(Near(e.outPosition, skeleton[i]));
    EXPECT_TRUE(Near(e.sideVector, d.sideVectors()[0]));
    EXPECT_NEAR(e.outDistanceFromRoot, cumulative[i], 1e-5f);
    // In and out coincide on a straight rope, so the step between them has no direction; the
    // middle forward must still follow the rope.
    EXPECT_TRUE(Near(e.middleForward, {0, 1, 0}));
  }
  EXPECT_NEAR(rope.RopeLength, 3.5f, 1e-5f);
}

struct CapCase {
  bool capHead, capTail;
  std::size_t entries;
};

TEST(RopeDescriberTest, TwoPointsWithAndWithoutCaps) {
  const std::vector<Vector3> skeleton = {{1, 0, 0}, {1, 0, 2}};
  for (CapCase c :
       {CapCase{false, false, 2}, CapCase{true, false, 3}, CapCase{false, true, 3}, CapCase{true, true, 4}}) {
    SCOPED_TRACE(testing::Message() << "head " << c.capHead << " tail " << c.capTail);
    RopeDescriber d;
    RopeDescription& rope = d.BuildRopeDescription(skeleton, Matrix4x4::identity(), c.capHead, c.capTail);
    ASSERT_EQ(rope.RingDescriptions.size(), c.entries);
    // The total counts real points only, so with caps it is smaller than the size of the list.
    // Caps add nothing to the rope length either.
    EXPECT_EQ(rope.RingDescriptionsTotal, 2);
    EXPECT_NEAR(rope.RopeLength, 2.0f, 1e-6f);
    for (const auto& e : rope.RingDescriptions) {
      EXPECT_TRUE(Near(e.outForward, {0, 0, 1}));
      EXPECT_TRUE(Near(e.inForward, {0, 0, 1}));
      EXPECT_TRUE(Near(e.middleForward, {0, 0, 1}));
    }
    // The list is linked end to end in order.
    for (std::size_t i = 0; i < c.entries; ++i) {
      const auto& e = rope.RingDescriptions[i];
      EXPECT_EQ(e.previous, i == 0 ? nullptr : &rope.RingDescriptions[i - 1]);
      EXPECT_EQ(e.next, i + 1 == c.entries ? nullptr : &rope.RingDescriptions[i + 1]);
    }
  }
}

TEST(RopeDescriberTest, CapsAreClonesThatCollapse) {
  const std::vector<Vector3> skeleton = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  RopeDescriber d;
  RopeDescription& rope = d.BuildRopeDescription(skeleton, Matrix4x4::identity(), true, true);
  ASSERT_EQ(rope.RingDescriptions.size(), 5u);
  EXPECT_EQ(rope.RingDescriptionsTotal, 3);
  struct Pair {
    std::size_t clone, original;
  };
  // With both caps the real entries sit at 1 to 3, so the head clone at 0 copies entry 1 and the
  // tail clone at 4 copies entry 3.
  for (Pair p : {Pair{0, 1}, Pair{4, 3}}) {
    SCOPED_TRACE(p.clone);
    const auto& c = rope.RingDescriptions[p.clone];
    const auto& o = rope.RingDescriptions[p.original];
    // Copied.
    EXPECT_TRUE(Near(c.bonePosition, o.bonePosition, 0));
    EXPECT_TRUE(Near(c.inPosition, o.inPosition, 0));
    EXPECT_TRUE(Near(c.middlePosition, o.middlePosition, 0));
    EXPECT_TRUE(Near(c.outPosition, o.outPosition, 0));
    EXPECT_TRUE(Near(c.inForward, o.inForward, 0));
    EXPECT_TRUE(Near(c.middleForward, o.middleForward, 0));
    EXPECT_TRUE(Near(c.outForward, o.outForward, 0));
    EXPECT_TRUE(Near(c.inSideVector, o.inSideVector, 0));
    EXPECT_EQ(c.boneIndex, o.boneIndex);
    EXPECT_EQ(c.inDistanceFromRoot, o.inDistanceFromRoot);
    EXPECT_EQ(c.middleDistanceFromRoot, o.middleDistanceFromRoot);
    // Left at their defaults.
    EXPECT_EQ(c.outDistanceFromRoot, 0.0f);
    // A zero side vector is what collapses the cap, since ring vertices are placed by turning that
    // vector about the rope.
    EXPECT_EQ(c.sideVector.sqrMagnitude(), 0.0f);
    EXPECT_EQ(c.outSideVector.sqrMagnitude(), 0.0f);
    // The tail clone has ring index 0 while its original has 2, so a clone's ring index does not
    // identify its ring.
    EXPECT_EQ(c.ringIndex, 0);
  }
  EXPECT_EQ(rope.RingDescriptions[0].previous, nullptr);
  EXPECT_EQ(rope.RingDescriptions[0].next, &rope.RingDescriptions[1]);
  EXPECT_EQ(rope.RingDescriptions[1].previous, &rope.RingDescriptions[0]);
  EXPECT_EQ(rope.RingDescriptions[4].previous, &rope.RingDescriptions[3]);
  EXPECT_EQ(rope.RingDescriptions[3].next, &rope.RingDescriptions[4]);
  EXPECT_EQ(rope.RingDescriptions[4].next, nullptr);
  // The real ends keep their ring indices; the middle entry's bend is unchanged by caps.
  EXPECT_EQ(rope.RingDescriptions[1].ringIndex, 0);
  EXPECT_EQ(rope.RingDescriptions[3].ringIndex, 2);
  // A head cap shifts the bend from index 1 to index 2, but its geometry matches the uncapped
  // rope.
  EXPECT_TRUE(Near(rope.RingDescriptions[2].middlePosition, {1.0632f, -0.0632f, -0.1263f}));
}

TEST(RopeDescriberTest, DebugLinesOnlyWhenAsked) {
  const std::vector<Vector3> skeleton = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  RopeDescriber d;
  std::vector<SkinDebugLine> lines;
  d.BuildRopeDescription(skeleton, Matrix4x4::identity(), true, true, &lines);
  ASSERT_EQ(lines.size(), 6u);  // two per real entry, none for the caps
  // Entry 2 is the second real point because the head cap takes slot 0. Its lines are also numbers
  // 2 and 3, since lines are counted over real entries, two for each.
  const auto& mid = d.description().RingDescriptions[2];
  // The first line of a pair runs back from the in joint to the previous entry's out joint,
  // covering the straight stretch; the second ends at the entry's own out joint.
  EXPECT_TRUE(Near(lines[2].from, mid.inPosition, 0));
  EXPECT_TRUE(Near(lines[2].to, mid.previous->outPosition, 0));
  EXPECT_TRUE(Near(lines[3].to, mid.outPosition, 0));
  EXPECT_FLOAT_EQ(lines[0].duration, 0.05f);
}

}  // namespace
}  // namespace ss
