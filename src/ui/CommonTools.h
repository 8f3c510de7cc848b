#pragma once
// Helpers shared by the interface screens. Native-ad geometry: the block the publisher
// places over the screen, in whole screen pixels (W × H the engine's screen size): nine
// tenths of the width (after dividing by ten in whole pixels) with a 0.56 aspect, centred,
// its bottom edge `ratio` tenths of the height above the bottom.
#include <array>

#include "platform/math/Vector.h"

namespace ss {

class CommonTools {
 public:
  static constexpr double kNativeAdAspect = 0.56;
  static constexpr double kNativeAdPosRatio = 1.7;

  // The cached geometry; the zero vector means not computed yet.
  static inline Vector2 nativeSize{0, 0};
  static inline Vector2 nativePos{0, 0};

  // Computed on first use (the position with ratio 1.7), then the cached value.
  static Vector2 NativeAdSize();
  static Vector2 NativeAdPos();
  // (w, h): w = (W div 10) × 9, h = w × 0.56, truncated.
  static Vector2 GetNativeAdSize();
  // ((W − size.x) × 0.5, H − (H div 10) × ratio − size.y), truncated, with the cached size.
  static Vector2 GetNativeAdPos(double ratio);
  // Size x, size y, position x, position y.
  static std::array<int, 4> GetNativeAdPosAndSize();
};

}  // namespace ss
