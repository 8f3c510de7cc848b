/*
 * Reads a font face through stb_truetype and answers metric and bitmap queries at a requested em
 * size. LoadFile hands a file's bytes to FromBytes, which parses them, and DefaultFont shares one
 * loaded font. Metrics are kept in font units and scaled on each query, so one Font serves every
 * size. Methods that take a glyph expect an index from GlyphIndex, not a character.
 */
#include "platform/text/Font.h"

#include <stb_truetype.h>

#include <cmath>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace ss {

struct Font::Face {
  stbtt_fontinfo info{};
};

// Defined here because unique_ptr needs the complete Face to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, int faceIndex, std::string name) {
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<Font> font(new Font());
  // stb keeps a pointer into the data instead of copying it, so the bytes move to their final home
  // before parsing and must not change while the face is in use.
  font->bytes_ = std::move(bytes);
  font->name_ = std::move(name);
  font->face_ = std::make_unique<Face>();
  const unsigned char* data = font->bytes_.data();
  // Empty input skips stb and takes the same failure path as a face index the file does not have.
  int offset = font->bytes_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, faceIndex);
  if (offset < 0 || !stbtt_InitFont(&font->face_->info, data, offset)) {
    Log::Error("font '" + font->name_ + "' face " + std::to_string(faceIndex) +
               " is not a readable OpenType font; regenerate it with scripts/gen-glyphs");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->face_->info, &font->ascent_, &font->descent_, &font->lineGap_);
  // Noto CJK keeps kerning in GPOS, which stb reads since 1.22; either table counts.
  font->hasKerning_ = stbtt_GetKerningTableLength(&font->face_->info) > 0 || font->face_->info.gpos != 0;
  return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, int faceIndex) {
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    Log::Error("font file " + path + " is missing; run scripts/gen-glyphs or pass --assets");
    return nullptr;
  }
  return FromBytes(std::move(*bytes), faceIndex, Files::FileName(path));
}

int Font::GlyphIndex(char32_t cp) const { return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)); }

float Font::ScaleForSize(float size) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, size); }

FontVerticalMetrics Font::VerticalMetrics(float size) const {
  // With an em of 1000 units, size 40 gives a scale of 0.04, so an ascent of 880 becomes 35.2.
  float s = ScaleForSize(size);
  return {ascent_ * s, descent_ * s, lineGap_ * s};
}

float Font::Advance(int glyph, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
  return advance * ScaleForSize(size);
}

float Font::Kerning(int left, int right, float size) const {
  if (!hasKerning_) return 0;
  return stbtt_GetGlyphKernAdvance(&face_->info, left, right) * ScaleForSize(size);
}

GlyphBitmap Font::Rasterize(int glyph, float pixelSize) const {
  std::vector<std::uint8_t> coverage;
  GlyphBitmap out = RasterizeInto(glyph, pixelSize, coverage);
  out.coverage = std::move(coverage);
  return out;
}

GlyphBitmap Font::RasterizeInto(int glyph, float pixelSize, std::vector<std::uint8_t>& coverage) const {
  GlyphBitmap out;
  float s = ScaleForSize(pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, glyph, s, s, &x0, &y0, &x1, &y1);
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.offsetX = x0;
  out.offsetY = y0;
  // A glyph with no outline, such as a space, has an empty box. Both sides become zero so that
  // width × height still matches the cleared buffer.
  if (out.width <= 0 || out.height <= 0) {
    out.width = out.height = 0;
    coverage.clear();
    return out;
  }
  // Cleared: a shape stb cannot flatten writes nothing, and the buffer holds the last glyph.
  coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // The stride equals the width, so rows are packed without gaps, as the buffer size assumes.
  stbtt_MakeGlyphBitmap(&face_->info, coverage.data(), out.width, out.height, out.width, s, s, glyph);
  return out;
}

FontPtr DefaultFont() {
  // Loaded once per asset directory: tests point SS_ASSETS at the source tree.
  static FontPtr font;
  static std::string loadedFrom;
  const std::string path = Files::AssetPath("fonts/ui.otf");
  // A failed load leaves `font` null, so the next call tries again. When the path changes, the new
  // font replaces this one, but holders of the old pointer keep theirs alive.
  if (!font || loadedFrom != path) {
    font = Font::LoadFile(path);
    loadedFrom = path;
  }
  return font;
}

}  // namespace ss
