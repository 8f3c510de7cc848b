// A panel with a Chinese label drawn by the real GL path (headless EGL): the label's
// rect must show glyph strokes in the text colour over the panel, the panel its colour
// around it. Writes the picture (to $SS_UI_RENDER_CHECK, else ui-render-check.png) so a
// person can look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/render/Graphics.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

namespace ss::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

class UiLabelRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context_ = HeadlessContext::Create(&why);
    if (!context_) GTEST_SKIP() << "no EGL surfaceless display: " << why;
    auto device = std::make_unique<GlDevice>();
    ASSERT_TRUE(device->ok());
    graphics_ = std::make_unique<Graphics>(std::move(device));
    ASSERT_TRUE(graphics_->ok());
    graphics_->UseOffscreenScreen(kWidth, kHeight);
    engine_ = std::make_unique<Engine>();
    engine_->screenWidth = kWidth;
    engine_->screenHeight = kHeight;
  }
  void TearDown() override {
    engine_.reset();
    graphics_.reset();
    context_.reset();
  }
  Texture2D Frame() {
    engine_->tick(1.0f / 60);
    graphics_->RenderFrame();
    Texture2D out(kWidth, kHeight);
    EXPECT_TRUE(graphics_->ReadScreen(out));
    return out;
  }
  // Surface-pixel bounds of an element (y down) on this screen.
  static Rect PixelRect(const RectTransform& rt) {
    const Rect b = rt.canvasBounds();
    const float s = rt.canvas()->scaleFactor();
    return Rect::MinMax(b.xMin() * s, kHeight - b.yMax() * s, b.xMax() * s, kHeight - b.yMin() * s);
  }
  std::unique_ptr<HeadlessContext> context_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Engine> engine_;
};

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST_F(UiLabelRender, ChineseLabelShowsGlyphStrokesInItsRect) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  Image* panel = ui::CreateImage("panel", canvas->gameObject(), Color::Hex("FFF0F5"), {900, 500}, {},
                                 ImageShape::RoundedRect, 48);
  Label* label = ui::CreateLabel("level", panel->gameObject(), "关卡 12", 120, Color::Hex("5D4037"), {700, 200});
  Texture2D picture = Frame();
  const char* path = std::getenv("SS_UI_RENDER_CHECK");
  picture.SavePNG(path ? path : "ui-render-check.png");

  const Rect text = PixelRect(*RectOf(label->gameObject()));
  const Rect card = PixelRect(*RectOf(panel->gameObject()));
  ASSERT_GT(text.width, 100);
  // Ink: pixels close to the text colour inside the label's rect.
  int ink = 0, total = 0;
  const Color brown = Color::Hex("5D4037");
  for (int y = static_cast<int>(text.yMin()); y < static_cast<int>(text.yMax()); ++y)
    for (int x = static_cast<int>(text.xMin()); x < static_cast<int>(text.xMax()); ++x) {
      ++total;
      if (Luminance(picture.GetPixel(x, y)) < Luminance(brown) + 0.1f) ++ink;
    }
  // Crossing the text, each stroke is a dark run between light ones: some row through
  // "关卡 12" crosses well over six of them, a filled box or a blur one or none.
  int strokesOnARow = 0;
  for (int y = static_cast<int>(text.center().y) - 20; y <= static_cast<int>(text.center().y) + 20; y += 4) {
    int strokes = 0;
    bool inStroke = false;
    for (int x = static_cast<int>(text.xMin()); x < static_cast<int>(text.xMax()); ++x) {
      const bool dark = Luminance(picture.GetPixel(x, y)) < 0.5f;
      if (dark && !inStroke) ++strokes;
      inStroke = dark;
    }
    strokesOnARow = std::max(strokesOnARow, strokes);
  }
  EXPECT_GT(ink, total / 40) << "too little text colour in the label's rect";
  EXPECT_LT(ink, total / 2) << "the label's rect is mostly ink: not glyphs";
  EXPECT_GE(strokesOnARow, 6);

  // Around the text, inside the card: the panel's colour; outside the card: the clear
  // screen, not the panel.
  const Color inside = picture.GetPixel(static_cast<int>(card.xMin()) + 60, static_cast<int>(card.center().y));
  EXPECT_NEAR(inside.r, 1.0f, 0.02f);
  EXPECT_NEAR(inside.g, 0xF0 / 255.0f, 0.02f);
  EXPECT_NEAR(inside.b, 0xF5 / 255.0f, 0.02f);
  // The rounded corner: the card's very corner pixel is not panel-coloured.
  const Color corner = picture.GetPixel(static_cast<int>(card.xMin()) + 2, static_cast<int>(card.yMin()) + 2);
  EXPECT_FALSE(std::fabs(corner.g - 0xF0 / 255.0f) < 0.02f && std::fabs(corner.b - 0xF5 / 255.0f) < 0.02f);
}

TEST_F(UiLabelRender, RadialFillDrawsOnlyItsSweep) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  Image* ring = ui::CreateImage("ring", canvas->gameObject(), Color::Hex("FF6F61"), {600, 600}, {},
                                ImageShape::Circle);
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = FillOrigin::Top;
  ring->SetFillAmount(0.25f);  // clockwise from the top: the upper-right quarter
  Texture2D picture = Frame();
  const Rect r = PixelRect(*RectOf(ring->gameObject()));
  const int cx = static_cast<int>(r.center().x), cy = static_cast<int>(r.center().y);
  const int d = static_cast<int>(r.width * 0.25f);
  auto isCoral = [&](int x, int y) {
    Color c = picture.GetPixel(x, y);
    return std::fabs(c.r - 1.0f) < 0.03f && std::fabs(c.g - 0x6F / 255.0f) < 0.03f;
  };
  EXPECT_TRUE(isCoral(cx + d, cy - d));   // upper right: filled
  EXPECT_FALSE(isCoral(cx - d, cy - d));  // upper left
  EXPECT_FALSE(isCoral(cx + d, cy + d));  // lower right
  EXPECT_FALSE(isCoral(cx - d, cy + d));  // lower left
  // The quarter is still round: just inside its square's corner there is no fill.
  EXPECT_FALSE(isCoral(static_cast<int>(r.xMax()) - 4, static_cast<int>(r.yMin()) + 4));
}

}  // namespace
}  // namespace ss::test
