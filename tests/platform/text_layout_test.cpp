// Line breaking and alignment with the shipped font: Chinese breaks between characters
// (never before closing punctuation), Latin at spaces, and the block sits where the
// alignment puts it.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/Files.h"
#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"

namespace ss {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::LoadFile(Files::AssetPath("fonts/ui.otf"));
    ASSERT_TRUE(font_);
  }
  // Glyph count per line, read from the baselines.
  std::vector<int> GlyphsPerLine() const {
    std::vector<int> out;
    float last = 1e9f;
    for (const LaidGlyph& g : layout_.glyphs()) {
      if (g.baselineY != last) out.push_back(0), last = g.baselineY;
      ++out.back();
    }
    return out;
  }
  FontPtr font_;
  TextLayout layout_;
};

TEST_F(TextLayoutTest, ChineseCharactersAreOneEmWide) {
  // Everything below relies on full-width characters advancing exactly one em.
  const int glyph = font_->GlyphIndex(U'关');
  ASSERT_NE(glyph, 0);
  EXPECT_FLOAT_EQ(font_->Advance(glyph, 40), 40);
}

TEST_F(TextLayoutTest, WrapsWhereTheRulesAllow) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<int> lines;
  };
  // Glyph counts per line (spaces draw nothing, so they are not counted).
  const std::vector<Case> cases = {
      {"chinese breaks anywhere", "余额不足余额不足余额", 170, {4, 4, 2}},
      {"closing comma never starts a line", "余额不足，提现", 170, {3, 4}},
      {"latin breaks at the space", "more games", 130, {4, 5}},
      {"a word longer than the line is cut", "aaaaaaaaaaaa", 60, {}},
      {"newline always breaks", "关卡\n12", 1000, {2, 2}},
      {"no wrap room needed", "关卡 12", 1000, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings s;
    s.fontSize = 40;
    s.align = TextAlign::UpperLeft;
    layout_.Layout(*font_, c.text, s, Rect(0, 0, c.width, 400));
    if (c.lines.empty()) {
      EXPECT_GT(layout_.lineCount(), 2);
      for (const LaidGlyph& g : layout_.glyphs()) EXPECT_LT(g.penX, c.width);
    } else {
      EXPECT_EQ(GlyphsPerLine(), c.lines);
    }
    EXPECT_LE(layout_.width(), c.width + 0.01f);
  }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
  const Rect rect(100, 200, 400, 300);
  TextSettings s;
  s.fontSize = 40;
  s.wrap = false;
  const FontVerticalMetrics vm = font_->VerticalMetrics(40);
  struct Case {
    TextAlign align;
    float left;     // expected pen x of the first glyph
    float topEdge;  // expected top of the line box
  };
  const float lineHeight = vm.lineHeight();
  const std::vector<Case> cases = {
      {TextAlign::UpperLeft, 100, 500},
      {TextAlign::MiddleCenter, 100 + (400 - 80) / 2.0f, 200 + (300 + lineHeight) / 2},
      {TextAlign::LowerRight, 500 - 80, 200 + lineHeight},
  };
  for (const Case& c : cases) {
    s.align = c.align;
    layout_.Layout(*font_, "关卡", s, rect);
    ASSERT_EQ(layout_.glyphs().size(), 2u);
    EXPECT_NEAR(layout_.glyphs()[0].penX, c.left, 0.01f);
    const float inset = (lineHeight - (vm.ascent - vm.descent)) / 2;
    EXPECT_NEAR(layout_.glyphs()[0].baselineY, c.topEdge - inset - vm.ascent, 0.01f);
  }
}

TEST_F(TextLayoutTest, PreferredWidthIgnoresWrapping) {
  TextSettings s;
  s.fontSize = 50;
  layout_.Layout(*font_, "关卡关卡", s, Rect(0, 0, 120, 400));
  EXPECT_EQ(layout_.lineCount(), 2);
  EXPECT_FLOAT_EQ(layout_.preferredWidth(), 200);
  EXPECT_FLOAT_EQ(layout_.height(), 2 * font_->VerticalMetrics(50).lineHeight());
}

}  // namespace
}  // namespace ss

namespace ss {
namespace {

// Text from outside the game (a publisher's configuration, a player's typing) can hold
// characters the shipped subset lacks: each is drawn as the fallback mark, with its own
// advance, never as the font's empty box.
TEST(TextLayoutFallback, CharactersOutsideTheFontDrawAsTheFallbackMark) {
  FontPtr font = Font::LoadFile(Files::AssetPath("fonts/ui.otf"));
  ASSERT_TRUE(font);
  const char32_t missing = U'鑫';  // shown nowhere in the game
  ASSERT_FALSE(font->HasGlyph(missing)) << "pick a character the subset lacks";
  TextLayout layout;
  layout.Layout(*font, "a\xE9\x91\xAB" "b", TextSettings{}, Rect(0, 0, 1000, 100));
  ASSERT_EQ(layout.glyphs().size(), 3u);
  for (const LaidGlyph& g : layout.glyphs()) EXPECT_NE(g.glyph, 0) << "no glyph is the empty box";
  EXPECT_EQ(layout.glyphs()[1].glyph, font->GlyphIndex(TextLayout::kFallbackMark));
  EXPECT_GT(layout.glyphs()[2].penX, layout.glyphs()[1].penX);
}

}  // namespace
}  // namespace ss
