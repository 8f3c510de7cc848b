// Rect layout and canvas scaling at two window sizes: anchors, pivots, stretch insets
// and scale land where they should in canvas units and in surface pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui_fixture.h"

namespace ss::test {
namespace {

// Pixel bounds of the quads a batch holds (x0, y0, x1, y1), y down.
Rect PixelBounds(const Batch2D& batch, std::size_t firstQuad, std::size_t quads) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (std::size_t i = firstQuad * 4; i < (firstQuad + quads) * 4; ++i) {
    const UiVertex& v = batch.vertices()[i];
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

void ExpectRect(const Rect& got, const Rect& want, float tolerance = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

class UiLayout : public UiTest {};

TEST_F(UiLayout, CanvasScalesToTheWindowWithoutLetterbox) {
  struct Case {
    int w, h;
    CanvasScaleMode mode;
    float match;
    float scale;
    Vector2 canvas;
  };
  const std::vector<Case> cases = {
      {1080, 1920, CanvasScaleMode::Expand, 0, 1, {1080, 1920}},
      // Taller phone: the width keeps 1080 units and the canvas grows downwards.
      {540, 1170, CanvasScaleMode::Expand, 0, 0.5f, {1080, 2340}},
      // Landscape window: the height keeps 1920 units, the sides get the room.
      {1920, 1080, CanvasScaleMode::Expand, 0, 0.5625f, {3413.333f, 1920}},
      {540, 1170, CanvasScaleMode::MatchWidthOrHeight, 1, 1170.0f / 1920, {886.154f, 1920}},
      {540, 1170, CanvasScaleMode::MatchWidthOrHeight, 0, 0.5f, {1080, 2340}},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactorFor(c.w, c.h), c.scale, 1e-4f);
    Vector2 size = canvas.CanvasSizeFor(c.w, c.h);
    EXPECT_NEAR(size.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(size.y, c.canvas.y, 0.01f);
  }
}

TEST_F(UiLayout, AnchoredElementsFollowTheirCornersAtTwoWindowSizes) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  GameObject* root = canvas->gameObject();
  // Top-right badge: anchored and pivoted at the top-right corner, inset 20 × 30.
  Image* badge = ui::CreateImage("badge", root, Color::red(), {200, 100}, {-20, -30});
  RectTransform* b = RectOf(badge->gameObject());
  b->SetAnchor({1, 1});
  b->pivot = {1, 1};
  // Bottom bar stretched across with 40-unit side insets and 120 high.
  Image* bar = ui::CreateImage("bar", root, Color::blue(), {0, 0});
  RectTransform* r = RectOf(bar->gameObject());
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 0};
  r->pivot = {0.5f, 0};
  r->sizeDelta = {-80, 120};
  r->SetAnchoredPosition({0, 50});
  Frame();

  struct Case {
    int w, h;
    Rect badgeCanvas, barCanvas;  // canvas units, y up
    Rect badgePixels;             // surface pixels, y down
  };
  const std::vector<Case> cases = {
      {1080, 1920, Rect(860, 1790, 200, 100), Rect(40, 50, 1000, 120), Rect(860, 30, 200, 100)},
      {540, 1170, Rect(860, 2210, 200, 100), Rect(40, 50, 1000, 120), Rect(430, 15, 100, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    SetScreen(c.w, c.h);
    const Batch2D& batch = Draw();
    ExpectRect(b->canvasBounds(), c.badgeCanvas);
    ExpectRect(r->canvasBounds(), c.barCanvas);
    ASSERT_EQ(batch.quadCount(), 2);
    ExpectRect(PixelBounds(batch, 0, 1), c.badgePixels);
  }
}

TEST_F(UiLayout, StretchInsetsPivotAndScaleCompose) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  RectTransform* panel = ui::CreateRect("panel", canvas->gameObject(), {600, 400}, {0, 100});
  panel->pivot = {0, 0};
  panel->transform().SetLocalScale({2, 2, 1});
  // A child filling the panel less 10 / 20 / 30 / 40 (left, bottom, right, top).
  RectTransform* inner = ui::CreateRect("inner", panel->gameObject());
  inner->Stretch(10, 20, 30, 40);
  Frame();
  Draw();
  // The panel's pivot (its bottom-left) sits 100 above the canvas centre; scale 2 grows it
  // from there.
  ExpectRect(panel->canvasBounds(), Rect(540, 1060, 1200, 800));
  ExpectRect(inner->rect(), Rect(-280, -170, 560, 340));
  ExpectRect(inner->canvasBounds(), Rect(540 + 20, 1060 + 40, 1120, 680));
}

TEST_F(UiLayout, InactiveSubtreesAreNeitherDrawnNorLaidOut) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  Image* a = ui::CreateImage("a", canvas->gameObject(), Color::white(), {10, 10});
  Image* hidden = ui::CreateImage("hidden", canvas->gameObject(), Color::white(), {10, 10});
  ui::CreateImage("child", hidden->gameObject(), Color::white(), {10, 10});
  hidden->gameObject()->SetActive(false);
  (void)a;
  Frame();
  EXPECT_EQ(Draw().quadCount(), 1);
  hidden->gameObject()->SetActive(true);
  EXPECT_EQ(Draw().quadCount(), 3);
}

TEST_F(UiLayout, NativeSizeHugsTheText) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  Label* label = ui::CreateLabel("tip", canvas->gameObject(), "钻石不足", 50, Color::white(), {10, 10});
  label->SetNativeSize();
  // Four full-width characters of 50 units on one line of the font's line height.
  const RectTransform* rt = RectOf(label->gameObject());
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 200);
  EXPECT_FLOAT_EQ(rt->sizeDelta.y, std::ceil(DefaultFont()->VerticalMetrics(50).lineHeight()));
  // Markup takes no room.
  label->SetText("<color=#FF6F61>钻石</color>不足");
  label->SetNativeSize();
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 200);
  Frame();
  Draw();
  EXPECT_EQ(label->layout().lineCount(), 1);
}

TEST_F(UiLayout, LabelLaysOutOnlyWhenItsInputsChange) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  Label* label = ui::CreateLabel("money", canvas->gameObject(), "1,250", 40, Color::white(), {300, 80});
  Frame();
  Draw();
  const int first = label->layoutCount();
  EXPECT_EQ(first, 1);
  struct Step {
    const char* name;
    std::function<void()> change;
    bool relayout;
  };
  const std::vector<Step> steps = {
      {"nothing", [] {}, false},
      {"same text again", [&] { label->SetText("1,250"); }, false},
      {"moved", [&] { RectOf(label->gameObject())->SetAnchoredPosition({100, 40}); }, false},
      {"colour", [&] { label->color = Color::red(); }, false},
      {"pulsed", [&] { label->transform().SetLocalScale({1.2f, 1.2f, 1}); }, false},
      {"new text", [&] { label->SetText("1,300"); }, true},
      {"resized", [&] { RectOf(label->gameObject())->sizeDelta = {400, 80}; }, true},
      {"font size", [&] { label->fontSize = 44; }, true},
      {"alignment", [&] { label->align = TextAlign::MiddleLeft; }, true},
  };
  int expected = first;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    Draw();
    Draw();
    if (s.relayout) ++expected;
    EXPECT_EQ(label->layoutCount(), expected);
  }
}

}  // namespace
}  // namespace ss::test
