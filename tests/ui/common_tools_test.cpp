// The native-ad geometry in whole screen pixels: the division by ten comes first, every
// result is truncated, and the cached values are computed once.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "ui/CommonTools.h"

namespace ss::test {
namespace {

class NativeAdGeometry : public ::testing::Test {
 protected:
  void SetUp() override { Forget(); }
  void TearDown() override { Forget(); }
  static void Forget() { CommonTools::nativeSize = CommonTools::nativePos = Vector2{0, 0}; }
  void Screen(int w, int h) {
    engine.screenWidth = w;
    engine.screenHeight = h;
  }
  Engine engine;
};

TEST_F(NativeAdGeometry, SizeAndPlaceByHand) {
  struct Case {
    int w, h;
    int sizeX, sizeY;  // (W div 10) × 9, × 0.56 truncated
    int posX, posY;    // (W − sizeX) × 0.5, H − (H div 10) × 1.7 − sizeY, truncated
  };
  const Case cases[] = {
      {1080, 1920, 972, 544, 54, 1049},    // 544.32; 1920 − 326.4 − 544 = 1049.6
      {1085, 1920, 972, 544, 56, 1049},    // the last 5 pixels fall to the division; 56.5
      {1089, 1929, 972, 544, 58, 1058},    // 58.5; 1929 div 10 is 192: 1929 − 326.4 − 544 = 1058.6
      {720, 1280, 648, 362, 36, 700},      // 362.88; 1280 − 217.6 − 362 = 700.4
      {1440, 3120, 1296, 725, 72, 1864},   // 725.76; 3120 − 530.4 − 725 = 1864.6
      {1000, 2000, 900, 504, 50, 1156},    // exact products stay whole: 504, 340
      {9, 16, 0, 0, 4, 14},                // narrower than ten pixels: no block
  };
  for (const Case& c : cases) {
    Forget();
    Screen(c.w, c.h);
    const Vector2 size = CommonTools::GetNativeAdSize();
    EXPECT_EQ(size.x, static_cast<float>(c.sizeX)) << c.w << "x" << c.h;
    EXPECT_EQ(size.y, static_cast<float>(c.sizeY)) << c.w << "x" << c.h;
    const std::array<int, 4> all = CommonTools::GetNativeAdPosAndSize();
    EXPECT_EQ(all, (std::array<int, 4>{c.sizeX, c.sizeY, c.posX, c.posY})) << c.w << "x" << c.h;
  }
}

TEST_F(NativeAdGeometry, ThePlaceTakesItsRatioInTenthsOfTheHeight) {
  Screen(1080, 1920);
  // 1920 − 192 × ratio − 544, truncated toward zero.
  EXPECT_EQ(CommonTools::GetNativeAdPos(1).y, 1184.0f);
  EXPECT_EQ(CommonTools::GetNativeAdPos(0).y, 1376.0f);
  EXPECT_EQ(CommonTools::GetNativeAdPos(2.5).y, 896.0f);
  EXPECT_EQ(CommonTools::GetNativeAdPos(7.5).y, -64.0f);
  EXPECT_EQ(CommonTools::GetNativeAdPos(7.2).y, -6.0f) << "−6.4 truncates toward zero";
  EXPECT_EQ(CommonTools::GetNativeAdPos(1).x, 54.0f);
}

TEST_F(NativeAdGeometry, TheCachedValuesAreComputedOnceOnFirstUse) {
  Screen(1080, 1920);
  EXPECT_EQ(CommonTools::NativeAdSize(), Vector2(972, 544));
  EXPECT_EQ(CommonTools::NativeAdPos(), Vector2(54, 1049));
  Screen(720, 1280);
  EXPECT_EQ(CommonTools::NativeAdSize(), Vector2(972, 544)) << "kept from the first use";
  EXPECT_EQ(CommonTools::NativeAdPos(), Vector2(54, 1049));
  EXPECT_EQ(CommonTools::GetNativeAdSize(), Vector2(648, 362)) << "the computation itself is not cached";
  // The position's computation uses the cached size.
  EXPECT_EQ(CommonTools::GetNativeAdPos(1.7).x, static_cast<float>((720 - 972) / 2));
}

}  // namespace
}  // namespace ss::test
