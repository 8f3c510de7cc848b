#pragma once
// Lays out one label: rich-text parsing, line breaking (at spaces, between Chinese
// characters, never before closing punctuation), horizontal and vertical alignment.
// Units are the label's own (canvas units, y up, origin at the rect's bottom-left as
// given). Buffers are members and keep their capacity, so laying out the same label
// again allocates nothing.
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/text/Font.h"
#include "platform/text/RichText.h"

namespace ss {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
  float fontSize = 40;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct LaidGlyph {
  int glyph = 0;
  float penX = 0;      // pen position on the baseline
  float baselineY = 0;
  Color color;
  bool tinted = false;  // colour came from a <color> tag
};

class TextLayout {
 public:
  // Lays `text` out in `rect` (y up). Glyphs without ink (spaces) are left out.
  void Layout(const Font& font, std::string_view text, const TextSettings& settings, Rect rect);

  const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // Width of the widest line and height of all lines as laid out.
  float width() const { return width_; }
  float height() const { return height_; }
  // Width of the widest line with no wrapping: the label's native width.
  float preferredWidth() const { return preferredWidth_; }

  // Drawn for a character the font has no glyph for (text from outside the game can
  // hold any): a mark of the shipped set rather than the font's empty box.
  static constexpr char32_t kFallbackMark = U'?';

  // True where a line may break before character `next` that follows `prev`.
  static bool CanBreakBetween(char32_t prev, char32_t next);
  static bool IsWide(char32_t cp);

 private:
  struct CharMetric {
    int glyph;
    float advance;  // includes kerning with the previous character of the line
    char32_t cp;
  };
  struct Line {
    std::size_t begin, end;  // characters [begin, end), trailing spaces excluded
    float width;
  };
  void BreakLines(bool wrap, float maxWidth);

  std::vector<StyledChar> chars_;
  std::vector<CharMetric> metrics_;
  std::vector<Line> lines_;
  std::vector<LaidGlyph> glyphs_;
  float width_ = 0, height_ = 0, preferredWidth_ = 0;
};

}  // namespace ss
