// The icons and the wheel's gem heaps are painted when first read: each icon still paints
// a picture of its own (a wrong case in the painter shows as two alike or one empty), and
// a gem heap painted late, from an icon itself painted late, is a picture, each count its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "content/GemPictures.h"
#include "content/Icons.h"

namespace ss {
namespace {

// Opaque enough to count as the shape.
int Covered(const Sprite& s) {
  const std::vector<std::uint8_t>& px = s.texture()->pixels();
  int n = 0;
  for (std::size_t i = 3; i < px.size(); i += 4) n += px[i] > 128;
  return n;
}

TEST(IconPictures, EveryIconPaintsAPictureOfItsOwn) {
  const IconSet& icons = IconSet::Get();
  const int area = IconSet::kSize * IconSet::kSize;
  std::vector<const std::vector<std::uint8_t>*> seen;
  for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
    SCOPED_TRACE(i);
    const Sprite& s = *icons[static_cast<Icon>(i)];
    ASSERT_EQ(s.texture()->width(), IconSet::kSize);
    const int covered = Covered(s);
    EXPECT_GT(covered, area / 50) << "nothing painted";
    EXPECT_LT(covered, area) << "no clear margin";
    for (const auto* other : seen) EXPECT_NE(*other, s.texture()->pixels());
    seen.push_back(&s.texture()->pixels());
  }
}

TEST(IconPictures, EveryGemHeapPaintsFromTheGemIcon) {
  const std::vector<SpritePtr>& gems = GemPictures(IconSet::Get());
  ASSERT_EQ(gems.size(), 5u);
  const int one = Covered(*IconSet::Get()[Icon::Gem]);
  ASSERT_GT(one, 0);
  for (std::size_t i = 0; i < gems.size(); ++i) {
    SCOPED_TRACE(i);
    const int covered = Covered(*gems[i]);
    EXPECT_GT(covered, one / 2) << "the heap sampled an unpainted gem";
    if (i > 0) {
      EXPECT_NE(gems[i]->texture()->pixels(), gems[i - 1]->texture()->pixels());
    }
  }
}

}  // namespace
}  // namespace ss
