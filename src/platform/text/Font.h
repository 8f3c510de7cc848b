#pragma once
// An OpenType / TrueType face read with stb_truetype. Sizes are em sizes: a label of size
// 40 maps the font's em square to 40 units (stbtt_ScaleForMappingEmToPixels), which is
// what the designer's size means; scaling by pixel height would differ between fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ss {

struct FontVerticalMetrics {
  float ascent = 0;   // above the baseline, positive
  float descent = 0;  // below the baseline, negative
  float lineGap = 0;
  float lineHeight() const { return ascent - descent + lineGap; }
};

// A glyph's coverage bitmap: one byte a pixel, `offsetX/offsetY` from the pen position on
// the baseline to the bitmap's top-left corner (y down).
struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  // Null (with an error line saying which file and why) when the data is not a font.
  static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, int faceIndex = 0, std::string name = {});
  static std::shared_ptr<Font> LoadFile(const std::string& path, int faceIndex = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // 0 when the face has no glyph for the character (it would draw as the notdef box).
  int GlyphIndex(char32_t cp) const;
  bool HasGlyph(char32_t cp) const { return GlyphIndex(cp) != 0; }

  // Font units -> units of an em of `size`.
  float ScaleForSize(float size) const;
  FontVerticalMetrics VerticalMetrics(float size) const;
  // Horizontal advance of a glyph at `size`.
  float Advance(int glyph, float size) const;
  // Kerning between two glyphs at `size` (negative pulls them together).
  float Kerning(int left, int right, float size) const;
  bool hasKerning() const { return hasKerning_; }

  // Coverage bitmap of a glyph rendered with its em at `pixelSize` pixels.
  GlyphBitmap Rasterize(int glyph, float pixelSize) const;
  // The same into `coverage` (width × height bytes, rows from the top; the buffer's memory
  // is reused from glyph to glyph); the result's own coverage stays empty.
  GlyphBitmap RasterizeInto(int glyph, float pixelSize, std::vector<std::uint8_t>& coverage) const;

 private:
  Font() = default;
  struct Face;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Face> face_;
  std::string name_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  bool hasKerning_ = false;
};

using FontPtr = std::shared_ptr<Font>;

// The game's one UI font (assets/fonts/ui.otf), loaded on first use. Null with an error
// line when the asset is missing; labels then draw nothing rather than stopping the game.
FontPtr DefaultFont();

}  // namespace ss
