#include "platform/text/TextLayout.h"

#include <algorithm>

namespace ss {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Chinese typesetting keeps these off the start of a line ...
bool IsClosingPunct(char32_t c) {
  switch (c) {
    case 0xFF0C: case 0x3002: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B: case 0x3001:  // ，。！？：；、
    case 0xFF09: case 0x300D: case 0x300F: case 0x300B: case 0x3011: case 0x201D: case 0x2019:  // ）」』》】”’
    case 0x2026: case 0xFF05: case ',': case '.': case '!': case '?': case ':': case ';': case ')': case '%':
      return true;
    default: return false;
  }
}
// ... and these off its end.
bool IsOpeningPunct(char32_t c) {
  switch (c) {
    case 0xFF08: case 0x300C: case 0x300E: case 0x300A: case 0x3010: case 0x201C: case 0x2018: case '(':
      return true;
    default: return false;
  }
}

}  // namespace

bool TextLayout::IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool TextLayout::CanBreakBetween(char32_t prev, char32_t next) {
  if (IsClosingPunct(next) || IsOpeningPunct(prev)) return false;
  if (IsSpace(prev)) return true;
  return IsWide(prev) || IsWide(next);
}

void TextLayout::BreakLines(bool wrap, float maxWidth) {
  lines_.clear();
  const std::size_t n = metrics_.size();
  std::size_t begin = 0;
  while (begin <= n) {
    float x = 0;
    std::size_t i = begin;
    std::size_t breakAt = 0;  // 0 = no opportunity yet on this line
    bool hardBreak = false;
    for (; i < n; ++i) {
      const char32_t cp = metrics_[i].cp;
      if (cp == '\n') {
        hardBreak = true;
        break;
      }
      if (i > begin && CanBreakBetween(metrics_[i - 1].cp, cp)) breakAt = i;
      const float next = x + metrics_[i].advance;
      // A space may hang past the edge; anything else moves to the next line.
      if (wrap && i > begin && next > maxWidth + 0.01f && !IsSpace(cp)) {
        if (breakAt > begin) i = breakAt;
        break;
      }
      x = next;
    }
    // Trailing spaces take no room on the line.
    std::size_t end = i;
    while (end > begin && IsSpace(metrics_[end - 1].cp)) --end;
    float width = 0;
    for (std::size_t k = begin; k < end; ++k) width += metrics_[k].advance;
    lines_.push_back({begin, end, width});
    if (i >= n && !hardBreak) break;
    begin = hardBreak ? i + 1 : i;
    // A wrapped line's leading spaces belong to the break.
    if (!hardBreak)
      while (begin < n && IsSpace(metrics_[begin].cp)) ++begin;
    if (begin >= n && !hardBreak) break;
  }
}

void TextLayout::Layout(const Font& font, std::string_view text, const TextSettings& s, Rect rect) {
  RichText::Parse(text, s.richText, chars_);
  metrics_.clear();
  glyphs_.clear();
  int prevGlyph = 0;
  float unbrokenLine = 0;
  preferredWidth_ = 0;
  for (const StyledChar& c : chars_) {
    if (c.cp == '\n') {
      metrics_.push_back({0, 0, c.cp});
      prevGlyph = 0;
      preferredWidth_ = std::max(preferredWidth_, unbrokenLine);
      unbrokenLine = 0;
      continue;
    }
    int glyph = font.GlyphIndex(c.cp == '\t' ? U' ' : c.cp);
    // A control character (the \r of a CRLF file) takes no room; any other character the
    // font lacks is the fallback mark.
    const bool control = c.cp < 0x20 && c.cp != '\t';
    if (control) glyph = font.GlyphIndex(U' ');
    else if (glyph == 0 && !IsSpace(c.cp)) glyph = font.GlyphIndex(kFallbackMark);
    float advance = control ? 0.0f : font.Advance(glyph, s.fontSize);
    if (prevGlyph) advance += font.Kerning(prevGlyph, glyph, s.fontSize);
    metrics_.push_back({glyph, advance, c.cp});
    unbrokenLine += advance;
    prevGlyph = glyph;
  }
  preferredWidth_ = std::max(preferredWidth_, unbrokenLine);

  BreakLines(s.wrap, rect.width);

  const FontVerticalMetrics vm = font.VerticalMetrics(s.fontSize);
  const float lineHeight = vm.lineHeight() * s.lineSpacing;
  const int column = static_cast<int>(s.align) % 3;
  const int row = static_cast<int>(s.align) / 3;
  height_ = lineHeight * static_cast<float>(lines_.size());
  width_ = 0;
  // y up: the block's top edge, then each baseline sits so the glyph box (ascent to
  // descent) is centred in its line.
  float top = rect.yMax();
  if (row == 1) top = rect.y + (rect.height + height_) * 0.5f;
  else if (row == 2) top = rect.y + height_;
  const float inset = (lineHeight - (vm.ascent - vm.descent)) * 0.5f;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    width_ = std::max(width_, line.width);
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
    else if (column == 2) x = rect.xMax() - line.width;
    const float baseline = top - static_cast<float>(l) * lineHeight - inset - vm.ascent;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const CharMetric& m = metrics_[k];
      if (!IsSpace(m.cp) && m.cp != '\n') {
        const StyledChar& sc = chars_[k];
        glyphs_.push_back({m.glyph, x, baseline, sc.color, sc.tinted});
      }
      x += m.advance;
    }
  }
}

}  // namespace ss
