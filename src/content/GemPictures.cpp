#include "content/GemPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/render/Texture.h"

namespace ss {
namespace {

constexpr int kSide = 256;

struct Place {
  float x, y, size;  // centre (y up) and side, in picture pixels
};

// Heaps that grow from the bottom; later gems are drawn over earlier ones.
const std::array<std::vector<Place>, 5> kHeaps{{
    {{128, 128, 210}},
    {{92, 112, 160}, {164, 136, 160}},
    {{76, 96, 140}, {180, 96, 140}, {128, 164, 150}},
    {{64, 84, 124}, {128, 76, 130}, {192, 84, 124}, {128, 170, 136}},
    {{56, 78, 116}, {128, 70, 120}, {200, 78, 116}, {92, 160, 120}, {164, 160, 120}},
}};

// `src`'s picture sampled bilinearly into `dst`, over what is there.
void DrawOver(const Sprite& src, Texture2D& dst, Place p) {
  p.y = static_cast<float>(kSide) - p.y;  // the heaps are given y up; rows run from the top
  const Texture2D& tex = *src.texture();
  const Rect r = src.rect();
  const int x0 = std::max(0, static_cast<int>(p.x - p.size * 0.5f));
  const int y0 = std::max(0, static_cast<int>(p.y - p.size * 0.5f));
  const int x1 = std::min(kSide, static_cast<int>(p.x + p.size * 0.5f) + 1);
  const int y1 = std::min(kSide, static_cast<int>(p.y + p.size * 0.5f) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - (p.x - p.size * 0.5f)) / p.size;
      const float v = (static_cast<float>(y) + 0.5f - (p.y - p.size * 0.5f)) / p.size;
      if (u < 0 || u > 1 || v < 0 || v > 1) continue;
      const float sx = r.x + u * r.width - 0.5f, sy = r.y + v * r.height - 0.5f;
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
      auto at = [&](int px, int py) {
        px = std::clamp(px, 0, tex.width() - 1);
        py = std::clamp(py, 0, tex.height() - 1);
        return tex.GetPixel(px, py);
      };
      const Color a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
      float s[4];
      for (int ch = 0; ch < 4; ++ch) {
        // Premultiplied while mixing, so clear texels do not darken the edge.
        auto pm = [&](const Color& k) { return ch == 3 ? k[3] : k[ch] * k[3]; };
        const float top = pm(a) + (pm(b) - pm(a)) * fx, bottom = pm(c) + (pm(d) - pm(c)) * fx;
        s[ch] = top + (bottom - top) * fy;
      }
      if (s[3] <= 0) continue;
      const Color under = dst.GetPixel(x, y);
      const float alpha = s[3] + under.a * (1 - s[3]);
      float out[3];
      for (int ch = 0; ch < 3; ++ch) out[ch] = (s[ch] + under[ch] * under.a * (1 - s[3])) / alpha;
      dst.SetPixel(x, y, Color(out[0], out[1], out[2], alpha));
    }
}

}  // namespace

const std::vector<SpritePtr>& GemPictures(const IconSet& icons, int count) {
  static std::vector<SpritePtr> pictures;
  const int n = std::clamp(count, 0, static_cast<int>(kHeaps.size()));
  const SpritePtr& gem = icons[Icon::Gem];
  for (int i = static_cast<int>(pictures.size()); i < n && gem; ++i) {
    // Painted when the wheel first shows (or anything reads) it.
    const std::vector<Place>& heap = kHeaps[static_cast<std::size_t>(i)];
    pictures.push_back(Sprite::Create(Texture2D::Deferred(kSide, kSide, [gem, &heap](Texture2D& texture) {
      for (const Place& p : heap) DrawOver(*gem, texture, p);
    })));
  }
  return pictures;
}

}  // namespace ss
