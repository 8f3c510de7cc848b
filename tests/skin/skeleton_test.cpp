// Thinning particle positions into the rope's skeleton.
#include <gtest/gtest.h>

#include <vector>

#include "skin/StrandSkeleton.h"

namespace ss {
namespace {

struct CleanCase {
  const char* name;
  std::vector<Vector3> input;
  float resolution;
  std::vector<int> kept;  // indices into input
};

TEST(StrandSkeletonTest, KeepsPointsAtLeastTheResolutionFromTheLastKeptOne) {
  const std::vector<CleanCase> cases = {
      {"empty", {}, 0.05f, {}},
      {"single", {{1, 2, 3}}, 0.05f, {0}},
      // 0.5 is exact in binary, so "exactly the resolution away" is tested without rounding.
      {"exactly at resolution is kept", {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, 0.5f, {0, 1, 2}},
      {"just below is dropped", {{0, 0, 0}, {0.49f, 0, 0}, {0.98f, 0, 0}}, 0.5f, {0, 2}},
      // Distance is measured to the last kept point, not the previous input: three small
      // steps of 0.2 add up to a kept point at 0.6.
      {"creeping points", {{0, 0, 0}, {0.2f, 0, 0}, {0.4f, 0, 0}, {0.6f, 0, 0}, {0.8f, 0, 0}}, 0.5f, {0, 3}},
      {"all within the first", {{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.01f}}, 0.05f, {0}},
      {"back and forth in 3d", {{0, 0, 0}, {0, 1, 0}, {0, 1.2f, 0}, {0, 0, 0}, {0, 0, 0.3f}}, 0.5f, {0, 1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StrandSkeleton s;
    const auto& out = s.CleanStrand(c.input, c.resolution);
    ASSERT_EQ(out.size(), c.kept.size());
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
      const Vector3 want = c.input[static_cast<std::size_t>(c.kept[i])];
      EXPECT_EQ(out[i].x, want.x);
      EXPECT_EQ(out[i].y, want.y);
      EXPECT_EQ(out[i].z, want.z);
    }
  }
}

TEST(StrandSkeletonTest, RefillsTheSameListEveryBuild) {
  StrandSkeleton s;
  std::vector<Vector3> longStrand;
  for (int i = 0; i < 100; ++i) longStrand.push_back({i * 0.1f, 0, 0});
  const auto* firstData = s.CleanStrand(longStrand, 0.05f).data();
  const std::vector<Vector3> shortStrand = {{0, 0, 0}, {1, 0, 0}};
  const auto& out = s.CleanStrand(shortStrand, 0.05f);
  EXPECT_EQ(out.size(), 2u);
  EXPECT_EQ(out.data(), firstData);  // no reallocation when the strand shrinks
}

}  // namespace
}  // namespace ss
