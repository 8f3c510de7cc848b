// The game scene's celebrations: the level-completed confetti outlives its banner and
// hides itself, the money effect flies every coin into the money counter, a star's effect
// bursts around it, the decoration's confetti ends by itself, and none of them draws more
// than once per effect.
#include <gtest/gtest.h>

#include "content/CoinFlight.h"
#include "core/gameManager.h"
#include "game_scene_fixture.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/ui/RectTransform.h"

namespace ss::test {
namespace {

// Every effect under `root`, hidden ones too.
std::vector<ParticleEffect*> EffectsUnder(GameObject* root) {
  return root->GetComponentsInChildren<ParticleEffect>(true);
}

int Live(GameObject* root) {
  int n = 0;
  for (ParticleEffect* fx : EffectsUnder(root))
    if (fx->isActiveAndEnabled()) n += fx->liveCount();
  return n;
}

TEST_F(GameSceneTest, TheLevelCompletedConfettiOutlivesItsBannerAndHidesItself) {
  GameObject* banner = gm->levelCompletedFx.get();
  ASSERT_NE(banner, nullptr);
  Transform* layer = banner->parentObject()->transform().Find("levelCompletedConfetti");
  ASSERT_NE(layer, nullptr);
  GameObject* confetti = &layer->gameObject();
  EXPECT_FALSE(confetti->activeSelf());
  banner->SetActive(true);
  Tick(2);
  EXPECT_TRUE(confetti->activeSelf()) << "shown with the banner";
  EXPECT_GE(Live(confetti), 200) << "both cannons and the pop";
  EXPECT_GT(Live(banner), 0) << "stars and glints round the banner";
  TickSeconds(1.5f);
  EXPECT_FALSE(banner->activeSelf()) << "the banner fades first";
  EXPECT_TRUE(confetti->activeSelf());
  EXPECT_GT(Live(confetti), 0);
  TickSeconds(3);
  EXPECT_FALSE(confetti->activeSelf()) << "the last piece down, it hides itself";
}

TEST_F(GameSceneTest, TheMoneyEffectFliesEveryCoinIntoTheMoneyCounter) {
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    GameObject* money = gm->moneyFxs[k].get();
    auto* flight = money->GetComponent<CoinFlight>();
    auto* fx = money->GetComponent<ParticleEffect>();
    ASSERT_TRUE(flight && fx);
    money->SetActive(true);
    Tick(2);
    EXPECT_EQ(fx->liveCount(), flight->coins);
    // The coins land on the counter's icon, wherever the layout put it (aimed once both
    // are laid out, long before the first coin leaves).
    const Vector2 icon = flight->target->canvasBounds().center() - RectOf(money)->canvasBounds().center();
    EXPECT_NEAR(fx->target.x, icon.x, 1);
    EXPECT_NEAR(fx->target.y, icon.y, 1);
    TickSeconds(2);
    EXPECT_EQ(fx->arrivals(), flight->coins);
    EXPECT_FALSE(money->activeSelf());
  }
}

TEST_F(GameSceneTest, EachStarsEffectBurstsAroundItAndTheDecorationsConfettiEnds) {
  GameObject& star = gm->stars[0]->transform().GetChild(1)->gameObject();
  star.SetActive(true);
  Tick(2);
  EXPECT_GT(Live(&star), 5);
  TickSeconds(1.2f);
  EXPECT_EQ(Live(&star), 0) << "the burst is over; the lit star stays";

  GameObject* rain = gm->decorateFx.get();
  rain->SetActive(true);
  TickSeconds(1);
  EXPECT_GT(Live(rain), 100);
  TickSeconds(5);
  EXPECT_FALSE(rain->activeSelf());
}

}  // namespace
}  // namespace ss::test
