// The glyph atlas with the shipped font: empty texels are white and transparent (so
// filtering at a glyph's edge blends in no black), a glyph's coverage lands in the alpha of
// the rectangle its texture coordinates name, and a full atlas grows with every glyph kept
// where it was, their coordinates following the new size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/text/Font.h"
#include "platform/text/FontAtlas.h"

namespace ss {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::LoadFile(Files::AssetPath("fonts/ui.otf"));
    ASSERT_TRUE(font_);
  }

  // The alpha bytes under the glyph's texture rectangle, rows from the top.
  static std::vector<std::uint8_t> AlphaUnder(const FontAtlas& atlas, const AtlasGlyph& g) {
    const Texture2D& t = *atlas.texture();
    const int x0 = static_cast<int>(g.u0 * static_cast<float>(t.width()) + 0.5f);
    const int y0 = static_cast<int>(g.v0 * static_cast<float>(t.height()) + 0.5f);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) out.push_back(t.GetPixel32(x0 + x, y0 + y).a);
    return out;
  }

  FontPtr font_;
};

TEST_F(FontAtlasTest, EmptyTexelsAreWhiteAndTransparent) {
  FontAtlas atlas(font_, 64, 64);
  const Texture2D& t = *atlas.texture();
  ASSERT_EQ(t.width(), 64);
  ASSERT_EQ(t.pixels().size(), 64u * 64u * 4u);
  for (int y : {0, 31, 63})
    for (int x : {0, 17, 63}) {
      const Color32 c = t.GetPixel32(x, y);
      EXPECT_EQ(c.r, 255);
      EXPECT_EQ(c.g, 255);
      EXPECT_EQ(c.b, 255);
      EXPECT_EQ(c.a, 0) << x << "," << y;
    }
}

TEST_F(FontAtlasTest, CoverageLandsUnderTheGlyphsCoordinates) {
  FontAtlas atlas(font_, 256, 256);
  for (char32_t c : {U'关', U'卡', U'7', U'g'}) {
    const int glyph = font_->GlyphIndex(c);
    ASSERT_NE(glyph, 0);
    const AtlasGlyph* g = atlas.Get(glyph, 48);
    ASSERT_NE(g, nullptr);
    const GlyphBitmap expected = font_->Rasterize(glyph, 48);
    ASSERT_EQ(g->width, expected.width);
    ASSERT_EQ(g->height, expected.height);
    EXPECT_EQ(AlphaUnder(atlas, *g), expected.coverage) << static_cast<std::uint32_t>(c);
    // Colour stays white under a glyph as around it.
    const Texture2D& t = *atlas.texture();
    const Color32 inside = t.GetPixel32(static_cast<int>(g->u0 * 256) + g->width / 2,
                                        static_cast<int>(g->v0 * 256) + g->height / 2);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.b, 255);
  }
}

TEST_F(FontAtlasTest, AFullAtlasGrowsAndKeepsItsGlyphs) {
  // 64 a side holds a few glyphs of 40 pixels; the rest make it grow to 256.
  FontAtlas atlas(font_, 64, 256);
  const std::u32string text = U"关卡商店转盘相册装饰收取三倍奖励星钻石";
  const std::uint32_t generation = atlas.generation();
  std::vector<int> glyphs;
  for (char32_t c : text) {
    glyphs.push_back(font_->GlyphIndex(c));
    ASSERT_NE(glyphs.back(), 0) << static_cast<std::uint32_t>(c);
  }
  const AtlasGlyph* first = atlas.Get(glyphs.front(), 40);
  ASSERT_NE(first, nullptr);
  const AtlasGlyph before = *first;
  for (int g : glyphs) ASSERT_NE(atlas.Get(g, 40), nullptr);
  EXPECT_GT(atlas.texture()->width(), 64);
  EXPECT_LE(atlas.texture()->width(), 256);
  EXPECT_NE(atlas.generation(), generation) << "labels must build their quads again";
  EXPECT_EQ(atlas.glyphCount(), glyphs.size()) << "growing clears nothing";
  // The first glyph is where it was in texels; its coordinates shrank with the texture.
  const AtlasGlyph* after = atlas.Get(glyphs.front(), 40);
  const float k = 64.0f / static_cast<float>(atlas.texture()->width());
  EXPECT_FLOAT_EQ(after->u0, before.u0 * k);
  EXPECT_FLOAT_EQ(after->v1, before.v1 * k);
  for (int g : glyphs) {
    const AtlasGlyph* a = atlas.Get(g, 40);
    EXPECT_EQ(AlphaUnder(atlas, *a), font_->Rasterize(g, 40).coverage) << g;
  }
}

TEST_F(FontAtlasTest, AFullAtlasAtItsLargestStartsOver) {
  FontAtlas atlas(font_, 64, 64);
  const std::u32string text = U"关卡商店转盘相册装饰收取三倍奖励";
  std::uint32_t generation = atlas.generation();
  int starts = 0;
  for (char32_t c : text) {
    const AtlasGlyph* a = atlas.Get(font_->GlyphIndex(c), 40);
    ASSERT_NE(a, nullptr);
    if (atlas.generation() != generation) ++starts, generation = atlas.generation();
    // Whatever happened, the glyph just added is in the texture now.
    EXPECT_EQ(AlphaUnder(atlas, *a), font_->Rasterize(font_->GlyphIndex(c), 40).coverage);
  }
  EXPECT_GT(starts, 0);
  EXPECT_EQ(atlas.texture()->width(), 64);
  EXPECT_LT(atlas.glyphCount(), text.size());
}

}  // namespace
}  // namespace ss
