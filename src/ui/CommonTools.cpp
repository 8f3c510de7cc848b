#include "ui/CommonTools.h"

#include "platform/core/Engine.h"

namespace ss {
namespace {

bool Unset(Vector2 v) { return v.x == 0 && v.y == 0; }

// Truncates toward zero, as the whole-pixel geometry asks.
float Whole(double v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

Vector2 CommonTools::NativeAdSize() {
  if (Unset(nativeSize)) nativeSize = GetNativeAdSize();
  return nativeSize;
}

Vector2 CommonTools::NativeAdPos() {
  if (Unset(nativePos)) nativePos = GetNativeAdPos(kNativeAdPosRatio);
  return nativePos;
}

Vector2 CommonTools::GetNativeAdSize() {
  const int w = Engine::Get().screenWidth / 10 * 9;
  return {static_cast<float>(w), Whole(static_cast<double>(w) * kNativeAdAspect)};
}

Vector2 CommonTools::GetNativeAdPos(double ratio) {
  const Engine& engine = Engine::Get();
  const Vector2 size = NativeAdSize();
  const double x = (engine.screenWidth - static_cast<double>(size.x)) * 0.5;
  const double y = engine.screenHeight - static_cast<double>(engine.screenHeight / 10) * ratio -
                   static_cast<double>(size.y);
  return {Whole(x), Whole(y)};
}

std::array<int, 4> CommonTools::GetNativeAdPosAndSize() {
  const Vector2 size = NativeAdSize();
  const Vector2 pos = NativeAdPos();
  return {static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(pos.x), static_cast<int>(pos.y)};
}

}  // namespace ss
