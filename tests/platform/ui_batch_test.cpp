// The UI draws in few draw calls: shapes join any draw, every label shares its font's
// atlas, and a draw takes up to four textures. Each command of the batch is one draw.
#include <gtest/gtest.h>

#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

class UiBatch : public UiTest {};

TEST_F(UiBatch, ThreeHundredElementsDrawInAtMostTenCalls) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  Canvas* top = ui::CreateCanvas("top", 3);
  std::vector<TexturePtr> pictures;
  for (int i = 0; i < 3; ++i) pictures.push_back(std::make_shared<Texture2D>(8, 8, Color::white()));
  // 50 cards, each: a rounded panel, a picture, a round badge, a label, a shadowed
  // button face (with its label): 300 elements across two canvases.
  for (int i = 0; i < 50; ++i) {
    GameObject* parent = (i % 5 == 0 ? top : canvas)->gameObject();
    const Vector2 at{static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 180 - 800};
    Image* card = ui::CreateImage("card", parent, Color::Hex("FFF0F5"), {180, 160}, at, ImageShape::RoundedRect, 24);
    Image* picture = ui::CreateImage("picture", card->gameObject(), Color::white(), {80, 80});
    picture->sprite = Sprite::Create(pictures[static_cast<std::size_t>(i) % pictures.size()]);
    ui::CreateImage("badge", card->gameObject(), Color::Hex("FFC93C"), {40, 40}, {70, 60}, ImageShape::Circle);
    ui::CreateLabel("level", card->gameObject(), "关卡 " + std::to_string(i + 1), 28, Color::Hex("5D4037"),
                    {180, 40}, {0, -50});
    ui::CreateButton("buy", card->gameObject(), "购买", Color::Hex("FF6F61"), {120, 50}, {0, 40}, 24);
  }
  Frame();
  const Batch2D& batch = Draw();
  EXPECT_EQ(ui().drawnGraphics(), 300u);
  EXPECT_LE(batch.commands().size(), 10u);
  // Three pictures plus the atlas fit one draw's four textures and nothing else changes
  // state, so both canvases go in one draw: anything more is a batching regression.
  EXPECT_EQ(batch.commands().size(), 1u);
}

TEST_F(UiBatch, AMaskStartsADrawAndEndsIt) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  ui::CreateImage("before", canvas->gameObject(), Color::white(), {10, 10});
  Image* masked = ui::CreateImage("masked", canvas->gameObject(), Color::white(), {100, 100});
  masked->gameObject()->AddComponent<RectMask>();
  ui::CreateImage("inside", masked->gameObject(), Color::white(), {10, 10});
  ui::CreateImage("after", canvas->gameObject(), Color::white(), {10, 10});
  Frame();
  const Batch2D& batch = Draw();
  ASSERT_EQ(batch.commands().size(), 3u);
  EXPECT_LE(batch.commands()[0].scissor.width, 0);
  EXPECT_NEAR(batch.commands()[1].scissor.width, 100, 0.01f);
  EXPECT_LE(batch.commands()[2].scissor.width, 0);
}

TEST_F(UiBatch, GroupAlphaMultipliesEveryGraphicBelow) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  RectTransform* panel = ui::CreateRect("panel", canvas->gameObject());
  OpacityGroup* outer = panel->gameObject()->AddComponent<OpacityGroup>();
  outer->alpha = 0.5f;
  Image* face = ui::CreateImage("face", panel->gameObject(), Color(1, 1, 1, 0.8f), {10, 10});
  OpacityGroup* inner = face->gameObject()->AddComponent<OpacityGroup>();
  inner->alpha = 0.5f;
  Frame();
  EXPECT_NEAR(Draw().vertices()[0].color[3], std::lround(0.8f * 0.25f * 255), 1);
  inner->ignoreParentGroups = true;
  EXPECT_NEAR(Draw().vertices()[0].color[3], std::lround(0.8f * 0.5f * 255), 1);
  outer->alpha = 0;
  inner->ignoreParentGroups = false;
  EXPECT_EQ(Draw().quadCount(), 0) << "fully transparent graphics are not submitted";
}

}  // namespace
}  // namespace ss::test
