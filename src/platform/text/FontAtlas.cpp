/*
 * Serves glyph bitmaps from one texture, answering repeat requests from a map and rasterising what
 * the map lacks. A miss goes from the font into a reused coverage buffer, then to a free spot on
 * the current shelf, then into the texture's alpha bytes. When no spot is left the texture grows,
 * or at its largest is cleared, and packing is tried again. Both bump the generation, which tells
 * holders of old texture coordinates that they are stale.
 */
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
  // Must exist before Reset, which resizes it and also bumps the counter, so a new atlas starts at
  // generation 2.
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
  texture_->Resize(size, size, Color32{255, 255, 255, 0});
  // Destroys the entries, so pointers returned by earlier Get calls dangle from here on.
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
}

void FontAtlas::Grow(int size) {
  const int old = texture_->width();
  // The old pixels and width are taken before Resize; size must not be below old, or the row
  // copies would overrun.
  std::vector<std::uint8_t> before = std::move(texture_->mutablePixels());
  texture_->Resize(size, size, Color32{255, 255, 255, 0});
  auto& px = texture_->mutablePixels();
  const std::size_t oldRow = static_cast<std::size_t>(old) * 4, newRow = static_cast<std::size_t>(size) * 4;
  for (int y = 0; y < old; ++y)
    std::copy_n(before.begin() + static_cast<std::ptrdiff_t>(y * oldRow), oldRow,
                px.begin() + static_cast<std::ptrdiff_t>(y * newRow));
  // Texel positions stay put while the side grows: from 512 to 1024, k is 0.5 and u 0.25 becomes
  // 0.125, still texel 128.
  const float k = static_cast<float>(old) / static_cast<float>(size);
  for (auto& [key, g] : glyphs_) {
    g.u0 *= k;
    g.v0 *= k;
    g.u1 *= k;
    g.v1 *= k;
  }
  ++generation_;
}

// Fills a shelf left to right, then opens the next above the tallest entry. In a 512 texture,
// 30x40 bitmaps take 32x42 cells: x runs 1, 33, 65, and the 17th starts a new shelf at y 43.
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
  // The size needs the low 8 bits, which hold up to 255, so kMaxPixelSize must stay below 256.
  // Glyph 65 at size 40 gives 65 * 256 + 40 = 16680.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyph)) << 8) |
                            static_cast<std::uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  const GlyphBitmap bitmap = font_->RasterizeInto(glyph, static_cast<float>(pixelSize), coverage_);
  AtlasGlyph entry;
  entry.width = bitmap.width;
  entry.height = bitmap.height;
  entry.offsetX = bitmap.offsetX;
  entry.offsetY = bitmap.offsetY;
  // A bitmap without width is cached too, but takes no texture space and keeps zero coordinates.
  if (bitmap.width > 0) {
    int x = 0, y = 0;
    while (!Pack(bitmap.width, bitmap.height, x, y)) {
      // Full: grow while it may (what is there stays), then start over; labels notice the
      // new generation and build their quads again.
      if (texture_->width() < maxSize_) {
        Grow(std::min(texture_->width() * 2, maxSize_));
        continue;
      }
      Log::Info("font atlas of " + font_->name() + " full at " + std::to_string(glyphs_.size()) +
                " glyphs; clearing");
      Reset(maxSize_);
      if (!Pack(bitmap.width, bitmap.height, x, y)) return nullptr;
      break;
    }
    // Coverage into the alpha bytes, a row at a time.
    auto& px = texture_->mutablePixels();
    // Read after packing, since Grow or Reset may have changed the width.
    const int stride = texture_->width();
    const std::uint8_t* src = coverage_.data();
    for (int row = 0; row < bitmap.height; ++row, src += bitmap.width) {
      // The + 3 picks alpha in each 4-byte texel; the colour bytes keep the white fill.
      std::uint8_t* dst = px.data() + (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(stride) +
                                       static_cast<std::size_t>(x)) * 4 + 3;
      for (int col = 0; col < bitmap.width; ++col) dst[col * 4] = src[col];
    }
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
