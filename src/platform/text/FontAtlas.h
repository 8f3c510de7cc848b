#pragma once
// Glyph cache of one font: coverage bitmaps packed in shelves into one RGBA texture (white,
// alpha = coverage), so every label of that font draws from the same texture and batches
// with the panels around it. Glyphs are rasterised at the on-screen pixel size they are
// first asked for. The texture starts as small as a start's labels need and doubles when
// full, keeping what it holds (only the texture coordinates change); at its largest a full
// texture is cleared. Either way `generation` changes so labels build their quads again.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/text/Font.h"

namespace ss {

struct AtlasGlyph {
  // Texture coordinates of the bitmap (0..1, v down) and its placement in pixels of the
  // size it was rendered at, relative to the pen on the baseline.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;
};

class FontAtlas {
 public:
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 160;  // larger text scales these bitmaps up

  explicit FontAtlas(FontPtr font, int initialSize = 512, int maxSize = 2048);
  // The shared atlas of a font (one per font for the whole game).
  static FontAtlas& For(const FontPtr& font);

  // The glyph at a pixel size (clamped to the range above), rasterised on first use.
  // Null only for a glyph that does not fit even an empty texture.
  const AtlasGlyph* Get(int glyph, int pixelSize);
  static int ClampPixelSize(float pixelSize);

  const TexturePtr& texture() const { return texture_; }
  const FontPtr& font() const { return font_; }
  std::uint32_t generation() const { return generation_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  bool Pack(int width, int height, int& x, int& y);
  void Reset(int size);
  // Doubles the texture (up to maxSize_) with the glyphs where they are.
  void Grow(int size);

  FontPtr font_;
  TexturePtr texture_;
  int maxSize_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint32_t generation_ = 1;
  std::vector<std::uint8_t> coverage_;  // the glyph being added, reused
};

}  // namespace ss
