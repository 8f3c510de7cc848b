// The home screen (menuPanel, hidden at the first pour): the level label, the column of
// round buttons on the right, the shop upgrade, the rating prompt and the ad rectangles.
// Also the parts drawn over every screen: the three counters in their own drawing-order
// groups, the level-completed banner, the money effects and the tips toast.
#include <cmath>
#include <string>

#include "content/Celebrations.h"
#include "content/CoinFlight.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/PopIn.h"
#include "content/ShowsAlong.h"
#include "content/TimedFade.h"
#include "core/gameManager.h"
#include "platform/effects/EffectPresets.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiBuild.h"
#include "ui/TipsShow.h"

namespace ss {
namespace {

using gameui::Place;

constexpr float kColumnButton = 112;
constexpr float kColumnStep = 160;

// Opens the panel the controller holds in `field` when the button is clicked (read at the
// click: the panels are built after the home screen).
void OpensPanel(Button* button, gameManager& manager, Ref<GameObject> gameManager::*field) {
  Ref<gameManager> gm = &manager;
  button->onClick.AddListener([gm, field] {
    if (gameManager* m = gm.get()) gameui::Open(((*m).*field).get());
  });
}

void BuildLevelLabel(GameScene& scene, GameObject* menu) {
  Image* pill =
      ui::CreateImage("levelPill", menu, Color::white().WithAlpha(0.9f), {240, 92}, {}, ImageShape::RoundedRect, 46);
  Place(pill->gameObject(), {0, 1}, {40, -150});
  pill->shadowColor = look::kSoftShadow;
  pill->shadowOffset = {0, -4};
  scene.gm.levelLabel = gameui::TextOnLight("levelLabel", pill->gameObject(), "", 52, {230, 92});
}

Button* ColumnButton(GameScene& scene, GameObject* column, const std::string& name, Icon icon,
                     const std::string& caption, int row) {
  Button* button = gameui::RoundIconButton(name, column, scene.icons, icon, caption, kColumnButton);
  Place(button->gameObject(), {0.5f, 1}, {0, -kColumnStep * static_cast<float>(row)});
  return button;
}

// The haptics toggle: child 0 is its look with haptics on, child 1 with them off.
Button* HapticButton(GameScene& scene, GameObject* column, int row) {
  Image* disc =
      ui::CreateImage("hapticBtn", column, Color::white(), {kColumnButton, kColumnButton}, {}, ImageShape::Circle);
  Place(disc->gameObject(), {0.5f, 1}, {0, -kColumnStep * static_cast<float>(row)});
  disc->shadowColor = look::kSoftShadow;
  disc->shadowOffset = {0, -6};
  auto* button = disc->gameObject()->AddComponent<Button>();
  const Vector2 icon{kColumnButton * 0.66f, kColumnButton * 0.66f};
  gameui::IconImage("on", disc->gameObject(), scene.icons, Icon::HapticOn, icon);
  gameui::IconImage("off", disc->gameObject(), scene.icons, Icon::HapticOff, icon)->gameObject()->SetActive(false);
  Label* text =
      gameui::TextOnLight("caption", disc->gameObject(), "震动", 28, {180, 40}, {0, -kColumnButton * 0.5f - 24});
  text->shadowColor = Color::white().WithAlpha(0.8f);
  text->shadowOffset = {0, -2};
  Ref<gameManager> gm = &scene.gm;
  button->onClick.AddListener([gm] {
    if (gameManager* m = gm.get()) m->toggleHaptic();
  });
  scene.gm.hapticBtn = disc->gameObject();
  return button;
}

void BuildColumn(GameScene& scene, GameObject* menu) {
  gameManager& gm = scene.gm;
  RectTransform* column = ui::CreateRect("sideButtons", menu, {170, kColumnStep * 6});
  Place(column->gameObject(), {1, 1}, {-20, -480});
  GameObject* col = column->gameObject();

  Button* shop = ColumnButton(scene, col, "shopBtn", Icon::Cone, "商店", 0);
  OpensPanel(shop, gm, &gameManager::objShopPanel);
  // The badge is a holder; the red dot inside it shows when a cone is affordable.
  RectTransform* badge = ui::CreateRect("alertBadge", shop->gameObject(), {46, 46}, {42, 42});
  Image* dot =
      ui::CreateImage("coneShopAlert", badge->gameObject(), Color::Hex("FF3B30"), {46, 46}, {}, ImageShape::Circle);
  dot->raycastTarget = false;
  gameui::TextOnColour("mark", dot->gameObject(), "!", 34, {46, 46});
  dot->gameObject()->SetActive(false);
  gm.coneShopAlert = dot->gameObject();

  Button* wheel = ColumnButton(scene, col, "turnTableBtn", Icon::Wheel, "转盘", 1);
  OpensPanel(wheel, gm, &gameManager::objSpinPanel);
  gm.turnTableBtn = wheel->gameObject();
  OpensPanel(ColumnButton(scene, col, "albumBtn", Icon::Album, "相册", 2), gm, &gameManager::objPhotoPanel);
  OpensPanel(ColumnButton(scene, col, "galleryBtn", Icon::Gallery, "画廊", 3), gm, &gameManager::galleryPanel);
  HapticButton(scene, col, 4);
  // The flow shows it only when the publisher asks for it; the service panels give it the
  // publisher's more-games page (ServicePanels.cpp).
  gm.G_GengDuoJingCai = ColumnButton(scene, col, "G_GengDuoJingCai", Icon::More, "更多", 5)->gameObject();
}

// The shop upgrade, bottom left: child 0 its icon, 1 its title, 2 the price (the label the
// flow writes, with the coin left of it), 3 the free-by-video variant the shop shows.
void BuildShopUpgrade(GameScene& scene, GameObject* menu) {
  gameManager& gm = scene.gm;
  Image* pill = ui::CreateImage("shopUpgradeBtn", menu, look::kPrimary, {330, 132}, {}, ImageShape::RoundedRect, 48);
  Place(pill->gameObject(), {0, 0}, {36, look::kPourBarBottom + look::kPourBarHeight + 36});
  pill->shadowColor = Color(0, 0, 0, 0.18f);
  pill->shadowOffset = {0, -10};
  GameObject* btn = pill->gameObject();
  btn->AddComponent<Button>();  // Seam: buying the upgrade belongs to the shop
  gameui::IconImage("icon", btn, scene.icons, Icon::Storefront, {104, 104}, {-104, 4});
  gameui::TextOnColour("title", btn, "升级店铺", 36, {200, 50}, {50, 28});
  Label* price = gameui::TextOnColour("price", btn, "", 38, {150, 50}, {72, -28});
  gameui::IconImage("coin", price->gameObject(), scene.icons, Icon::Coin, {42, 42}, {-96, 0});
  Image* video = ui::CreateImage("video", btn, look::kSecondary, {330, 132}, {}, ImageShape::RoundedRect, 48);
  gameui::IconImage("icon", video->gameObject(), scene.icons, Icon::Video, {70, 70}, {-110, 0});
  gm.videoLabel = gameui::TextOnColour("videoLabel", video->gameObject(), "免费升级", 38, {200, 60}, {40, 0});
  video->gameObject()->SetActive(false);
  gm.costLabel = price;
  gm.shopUpgradeBtn = btn;
  btn->SetActive(false);  // shown while upgrades are left
}

void BuildRatingPrompt(GameScene& scene, GameObject* menu) {
  Image* card = ui::CreateImage("ratingPanel", menu, Color::white().WithAlpha(0.94f), {300, 150}, {},
                                ImageShape::RoundedRect, 36);
  Place(card->gameObject(), {0, 1}, {40, -270});
  card->shadowColor = look::kSoftShadow;
  GameObject* c = card->gameObject();
  gameui::TextOnLight("text", c, "喜欢就给个好评吧", 30, {280, 50}, {0, 30});
  for (int i = 0; i < 5; ++i)
    gameui::IconImage("star", c, scene.icons, Icon::Star, {44, 44}, {-100 + 50.0f * static_cast<float>(i), -28});
  // The card rates the game in the store; its close declines. Either way the prompt is
  // answered and not shown again.
  Ref<gameManager> gm = &scene.gm;
  c->AddComponent<Button>()->onClick.AddListener([gm] {
    if (gameManager* m = gm.get()) m->openStoreForRating(true);
  });
  Button* close = gameui::RoundIconButton("close", c, scene.icons, Icon::Close, "", 52);
  Place(close->gameObject(), {1, 1}, {14, 14});
  close->onClick.AddListener([gm] {
    if (gameManager* m = gm.get()) m->openStoreForRating(false);
  });
  scene.gm.ratingPanel = c;
}

// One counter: a pill with its icon overlapping the left end and the amount in the middle,
// in a nested canvas the flow can lift over other layers. The pill and the amount are one
// object, so hiding the label (the test group without gems) hides the whole counter and
// the label's pulse pulses the pill.
Label* Counter(GameScene& scene, GameObject* parent, const std::string& name, Icon icon, float x, Canvas*& canvas,
               RectTransform** iconRect = nullptr) {
  RectTransform* group = ui::CreateRect(name, parent, {280, 92});
  Place(group->gameObject(), {0.5f, 1}, {x, -34});
  canvas = group->gameObject()->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = look::kCounterCanvasOrder;
  Image* pill = ui::CreateImage("amount", group->gameObject(), Color::white().WithAlpha(0.94f), {250, 76}, {16, 0},
                                ImageShape::RoundedRect, 38);
  pill->shadowColor = look::kSoftShadow;
  pill->shadowOffset = {0, -4};
  auto* amount = pill->gameObject()->AddComponent<Label>();
  amount->SetText("0");
  amount->fontSize = 44;
  amount->color = look::kTextOnLight;
  Image* picture = gameui::IconImage("icon", pill->gameObject(), scene.icons, icon, {96, 96}, {-126, 0});
  if (iconRect) *iconRect = RectOf(picture->gameObject());
  return amount;
}

}  // namespace

void BuildHomeScreen(GameScene& scene) {
  GameObject* menu = gameui::Layer("menuPanel", scene.canvas);
  scene.gm.menuPanel = menu;
  BuildLevelLabel(scene, menu);
  BuildRatingPrompt(scene, menu);
  BuildColumn(scene, menu);
  BuildShopUpgrade(scene, menu);
  // Where the publisher's mini video sits on the home screen (nothing drawn by the game).
  RectTransform* mini = ui::CreateRect("miniVideo", menu, {220, 300});
  Place(mini->gameObject(), {0, 1}, {40, -460});
  scene.gm.miniVideo = mini->gameObject();
}

void BuildCounters(GameScene& scene) {
  gameManager& gm = scene.gm;
  GameObject* counters = gameui::Layer("counters", scene.canvas);
  Canvas* canvas = nullptr;
  gm.moneyLabel = Counter(scene, counters, "moneyCanvas", Icon::Coin, -330, canvas, &scene.moneyIcon);
  gm.moneyCanvas = canvas;
  gm.gemLabel = {Counter(scene, counters, "gemCanvas", Icon::Gem, 0, canvas)};
  gm.gemCanvas = canvas;
  gm.starLabel = Counter(scene, counters, "starCanvas", Icon::Star, 330, canvas);
  gm.starCanvas = canvas;
}

void BuildEffects(GameScene& scene) {
  gameManager& gm = scene.gm;
  GameObject* fx = scene.effectsCanvas;

  // "完成!" pops over the counter when the last turn is poured, then fades by itself;
  // gold stars and glints burst from behind it. Confetti shot from both lower corners and
  // popped from the banner falls over the match panel that follows: it outlives the fade,
  // so it has a layer of its own (under the banner), shown with it, which hides itself
  // when the last piece is gone.
  GameObject* confetti = gameui::Layer("levelCompletedConfetti", fx);
  celebrate::ConfettiCannons(confetti, {0, 420}, 101);
  confetti->SetActive(false);
  GameObject* done = gameui::Layer("levelCompletedFx", fx);
  auto* group = done->AddComponent<OpacityGroup>();
  group->blocksRaycasts = false;
  auto* fade = done->AddComponent<TimedFade>();
  fade->hold = 0.75f;
  fade->fade = 0.2f;
  ParticleEffect* stars = celebrate::Effect("stars", done, {0, 420}, 17);
  effects::StarBurst(*stars, scene.icons[Icon::Star], Color::white(), 14, 200);
  stars->gameObject()->SetActive(true);
  Image* banner = ui::CreateImage("banner", done, look::kPrimary, {540, 170}, {0, 420}, ImageShape::RoundedRect, 85);
  banner->shadowColor = Color(0, 0, 0, 0.2f);
  banner->shadowOffset = {0, -10};
  auto* pop = banner->gameObject()->AddComponent<PopIn>();
  pop->from = 0.2f;
  pop->duration = 0.35f;
  pop->overshoot = 2.6f;
  gameui::TextOnColour("text", banner->gameObject(), "完成！", 88, {500, 170});
  ParticleEffect* glints = celebrate::Effect("glints", done, {0, 420}, 19);
  effects::Sparkles(*glints, look::kMoney, 10, 300, 76);
  glints->gameObject()->SetActive(true);
  done->AddComponent<ShowsAlong>()->others = {confetti};
  done->SetActive(false);
  gm.levelCompletedFx = done;

  // The money effects: gold coins burst from the cone and fly one after another into the
  // money counter; the second joins the first for the triple reward.
  gm.moneyFxs.clear();
  for (int k = 0; k < 2; ++k) {
    GameObject* coins = gameui::Layer("moneyFx" + std::to_string(k), fx);
    coins->AddComponent<ParticleEffect>()->seed = 211u + static_cast<std::uint32_t>(k);
    auto* flight = coins->AddComponent<CoinFlight>();
    flight->target = scene.moneyIcon;
    flight->origin = {k == 0 ? -60.0f : 80.0f, -60};
    flight->coins = k == 0 ? 9 : 12;
    flight->coin = scene.icons[Icon::Coin];
    coins->SetActive(false);
    gm.moneyFxs.push_back(coins);
  }

  // The celebration when a decoration starts: confetti rains over the screen and bursts
  // from the cone with glints; it hides itself when the last piece is down.
  GameObject* rain = gameui::Layer("decorateFx", fx);
  celebrate::ConfettiRain(rain, {0, 80}, 307);
  rain->SetActive(false);
  gm.decorateFx = rain;

  // The tip: one label on a dark pill, its words and time given by each Show.
  GameObject* tips = gameui::Layer("tipsShow", fx);
  auto* tipsGroup = tips->AddComponent<OpacityGroup>();
  tipsGroup->blocksRaycasts = false;
  Image* toast = ui::CreateImage("toast", tips, Color(0.2f, 0.14f, 0.12f, 0.8f), {660, 110}, {0, 160},
                                 ImageShape::RoundedRect, 55);
  Label* tipText = gameui::TextOnColour("text", toast->gameObject(), "", 40, {620, 110});
  tips->AddComponent<TipsShow>()->tips = tipText;
  tips->SetActive(false);
  gm.tipsShow = tips;
}

}  // namespace ss
