// The UI's tween shortcuts move what is drawn: group alpha, fill amount, label colour;
// and a tween whose element is destroyed stops without touching it.
#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiTweens.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

class UiTweens : public UiTest {
 protected:
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.125f) engine_.tick(0.125f);
  }
};

TEST_F(UiTweens, FadeFillAndColourReachTheirEnds) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  OpacityGroup* group = canvas->gameObject()->AddComponent<OpacityGroup>();
  Image* bar = ui::CreateImage("bar", canvas->gameObject(), Color::white(), {600, 40});
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0);
  Label* label = ui::CreateLabel("label", canvas->gameObject(), "关卡", 40, Color::white(), {200, 60});

  Tweens::FadeTo(*group, 0.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::FillTo(*bar, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::ColorTo(*label, Color::Hex("5D4037"), 1.0f);
  Run(0.5f);
  EXPECT_NEAR(group->alpha, 0.5f, 0.13f);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.13f);
  // The half-filled bar is drawn half as wide, from its left edge.
  group->alpha = 1;
  const Batch2D& batch = Draw();
  ASSERT_GE(batch.quadCount(), 1);
  const float width = batch.vertices()[1].x - batch.vertices()[0].x;
  EXPECT_NEAR(width, 600 * bar->fillAmount(), 0.5f);
  EXPECT_NEAR(batch.vertices()[0].x, 240, 0.5f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  EXPECT_EQ(label->color.ToHex(), "5D4037FF");
}

TEST_F(UiTweens, DestroyedElementEndsItsTweenSilently) {
  Canvas* canvas = ui::CreateCanvas("canvas");
  Image* ring = ui::CreateImage("ring", canvas->gameObject(), Color::white(), {100, 100});
  Tweens::FillTo(*ring, 0.0f, 2.0f);
  Tweens::FadeTo(*ring, 0.0f, 2.0f);
  Run(0.25f);
  EXPECT_TRUE(Tweens::IsTweening(ring));
  Destroy(ring->gameObject());
  Run(2.5f);  // would touch freed memory if the tweens outlived their target
  EXPECT_EQ(TweenManager::Get().activeCount(), 0u);
}

}  // namespace
}  // namespace ss::test
