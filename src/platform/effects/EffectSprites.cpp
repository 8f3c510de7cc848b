#include "platform/effects/EffectSprites.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ss::effects {

namespace {

constexpr int kSide = 64;

// Alpha from a function of the point in [-1, 1]², white everywhere.
template <class F>
SpritePtr Paint(F alphaAt) {
  auto texture = std::make_shared<Texture2D>(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
      const float v = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
      texture->SetPixel(x, y, Color(1, 1, 1, std::clamp(alphaAt(u, v), 0.0f, 1.0f)));
    }
  return Sprite::Create(std::move(texture));
}

}  // namespace

const SpritePtr& TwinkleSprite() {
  static const SpritePtr sprite = Paint([](float u, float v) {
    // An astroid (|u|^½ + |v|^½ ≤ 1) gives the four thin points; the halo rounds it.
    const float ax = std::fabs(u), ay = std::fabs(v);
    const float astroid = std::sqrt(ax) + std::sqrt(ay);
    const float star = std::clamp((1 - astroid) * 3.2f, 0.0f, 1.0f);
    const float r2 = u * u + v * v;
    const float halo = 0.55f * std::exp(-r2 * 14);
    return std::max(star, halo) * (r2 < 1 ? 1.0f : 0.0f);
  });
  return sprite;
}

const SpritePtr& GlowSprite() {
  static const SpritePtr sprite = Paint([](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float fall = std::max(0.0f, 1 - r);
    return fall * fall * (3 - 2 * fall);
  });
  return sprite;
}

}  // namespace ss::effects
