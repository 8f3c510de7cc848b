#include "platform/text/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"

namespace ss {

namespace {
// Empty texels around each bitmap so linear filtering never picks up a neighbour.
constexpr int kPadding = 2;
}  // namespace

FontAtlas::FontAtlas(FontPtr font, int initialSize, int maxSize) : font_(std::move(font)), maxSize_(maxSize) {
  texture_ = std::make_shared<Texture2D>();
  Reset(initialSize);
}

FontAtlas& FontAtlas::For(const FontPtr& font) {
  static std::unordered_map<const Font*, std::unique_ptr<FontAtlas>> atlases;
  auto& slot = atlases[font.get()];
  if (!slot) slot = std::make_unique<FontAtlas>(font);
  return *slot;
}

int FontAtlas::ClampPixelSize(float pixelSize) {
  return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinPixelSize, kMaxPixelSize);
}

void FontAtlas::Reset(int size) {
  texture_->Resize(size, size);
  auto& px = texture_->mutablePixels();
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 255;
    px[i + 3] = 0;
  }
  texture_->MarkChanged();
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
}

bool FontAtlas::Pack(int width, int height, int& x, int& y) {
  const int size = texture_->width();
  const int w = width + kPadding, h = height + kPadding;
  if (w > size || h > size) return false;
  if (shelfX_ + w > size) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > size) return false;
  x = shelfX_ + kPadding / 2;
  y = shelfY_ + kPadding / 2;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const AtlasGlyph* FontAtlas::Get(int glyph, int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyph)) << 8) |
                            static_cast<std::uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  GlyphBitmap bitmap = font_->Rasterize(glyph, static_cast<float>(pixelSize));
  AtlasGlyph entry;
  entry.width = bitmap.width;
  entry.height = bitmap.height;
  entry.offsetX = bitmap.offsetX;
  entry.offsetY = bitmap.offsetY;
  if (bitmap.width > 0) {
    int x = 0, y = 0;
    if (!Pack(bitmap.width, bitmap.height, x, y)) {
      // Full: grow once, then start over; labels notice the new generation and re-lay out.
      const int next = std::min(texture_->width() * 2, maxSize_);
      Log::Info("font atlas of " + font_->name() + " full at " + std::to_string(glyphs_.size()) + " glyphs; " +
                (next > texture_->width() ? "growing to " + std::to_string(next) : std::string("clearing")));
      Reset(next);
      if (!Pack(bitmap.width, bitmap.height, x, y)) return nullptr;
    }
    auto& px = texture_->mutablePixels();
    const int stride = texture_->width();
    for (int row = 0; row < bitmap.height; ++row)
      for (int col = 0; col < bitmap.width; ++col)
        px[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x + col)) *
               4 + 3] = bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + col)];
    texture_->MarkChanged();
    const float inv = 1.0f / static_cast<float>(stride);
    entry.u0 = x * inv;
    entry.v0 = y * inv;
    entry.u1 = (x + bitmap.width) * inv;
    entry.v1 = (y + bitmap.height) * inv;
  }
  return &glyphs_.emplace(key, entry).first->second;
}

}  // namespace ss
