// The cone shop: a popup with the tier's name in its colour over four snapping pages of
// nine cone cards, page dots, the price button (gem + price) or the epic page's hint, and
// the earn-gems video button. A card is child 0 its face, 1 the lock cover (a padlock
// over the cone's shadow), 2 the equipped mark (a ring and a check), 3 the cone's picture
// from the shop's atlas, 4 the cone's name. The unlock highlight rides on the card it
// hops onto; the confetti bursts over the pages.
#include "content/ShopPanel.h"

#include <array>
#include <string>

#include "content/ConeCatalog.h"
#include "content/ConePictures.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/ShopPageDots.h"
#include "core/gameManager.h"
#include "meta/MetaParts.h"
#include "meta/ShopControls.h"
#include "meta/shopManager.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PageView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiBuild.h"
#include "ui/ToastManager.h"

namespace ss {
namespace {

using gameui::Place;

const Vector2 kCard{900, 1400};
const Vector2 kItem{236, 246};
const Vector2 kItemSpacing{30, 22};
constexpr float kPicture = 176;
constexpr float kPagesY = 140;
constexpr float kPagesHeight = 790;
constexpr int kPages = coneConfig::kTierCount;

// Tier names and colours: classic wafer, dyed wafers, epic gold, premium violet.
const std::array<const char*, kPages> kTierNames{"Classic", "Colourful", "Epic", "Premium"};
const std::array<const char*, kPages> kTierNamesChinese{"经典甜筒", "缤纷甜筒", "史诗甜筒", "珍藏甜筒"};
const std::array<Color, kPages> kTierColors{Color::Hex("D9903D"), Color::Hex("FF6F91"), Color::Hex("F5A800"),
                                            Color::Hex("7C4DFF")};
const Color kEquipped = Color::Hex("3DC98A");
const Color kLocked = Color::Hex("EADFE5");

Color Mix(Color a, Color b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// One cone's card, a button that equips it.
GameObject* ConeItem(GameScene& scene, GameObject* page, int id, Vector2 at, Color tier, const SpritePtr& picture,
                     shopManager& shop) {
  const IconSet& icons = scene.icons;
  Image* face = ui::CreateImage("cone" + std::to_string(id), page, Mix(Color::white(), tier, 0.10f), kItem, at,
                                ImageShape::RoundedRect, 34);
  face->shadowColor = look::kSoftShadow;
  face->shadowOffset = {0, -6};
  face->shadowSoftness = 12;
  GameObject* item = face->gameObject();
  auto* button = item->AddComponent<Button>();
  Ref<shopManager> owner = &shop;
  button->onClick.AddListener([owner, id] {
    if (shopManager* s = owner.get()) s->equipCone(id);
  });

  // 0: the inner face, a lighter well the cone stands in.
  Image* well = ui::CreateImage("face", item, Mix(Color::white(), tier, 0.05f), {kItem.x - 20, kItem.y - 64},
                                {0, 22}, ImageShape::RoundedRect, 26);
  well->raycastTarget = false;

  // 1: the lock cover: muted, the cone's shadow and a padlock badge.
  Image* cover = ui::CreateImage("lock", item, kLocked, kItem, {}, ImageShape::RoundedRect, 34);
  cover->raycastTarget = false;
  Image* shade = ui::CreateImage("shadow", cover->gameObject(), Color(0.36f, 0.25f, 0.22f, 0.16f),
                                 {kPicture, kPicture}, {0, 24});
  shade->sprite = picture;
  shade->raycastTarget = false;
  Image* badge = ui::CreateImage("badge", cover->gameObject(), Color::white(), {92, 92}, {0, 24}, ImageShape::Circle);
  badge->shadowColor = look::kSoftShadow;
  badge->shadowOffset = {0, -4};
  badge->raycastTarget = false;
  Image* padlock = gameui::IconImage("padlock", badge->gameObject(), icons, Icon::Padlock, {62, 62});
  padlock->color = Mix(tier, look::kTextOnLight, 0.35f);

  // 2: the equipped mark: a ring round the card and a check badge in its corner.
  RectTransform* mark = ui::CreateRect("equipped", item, kItem);
  Image* ring = ui::CreateImage("ring", mark->gameObject(), kEquipped, kItem, {}, ImageShape::RoundedRect, 34);
  ring->border = 7;
  ring->raycastTarget = false;
  Image* tick =
      ui::CreateImage("check", mark->gameObject(), kEquipped, {62, 62}, {kItem.x * 0.5f - 30, kItem.y * 0.5f - 30},
                      ImageShape::Circle);
  tick->shadowColor = look::kSoftShadow;
  tick->shadowOffset = {0, -3};
  tick->raycastTarget = false;
  gameui::IconImage("icon", tick->gameObject(), icons, Icon::Check, {40, 40});
  mark->gameObject()->SetActive(false);

  // 3: the cone's picture, shown once it is unlocked.
  Image* image = ui::CreateImage("picture", item, Color::white(), {kPicture, kPicture}, {0, 24});
  image->sprite = picture;
  image->raycastTarget = false;
  image->gameObject()->SetActive(false);

  // 4: its name.
  const coneConfig& cones = *scene.data.cones;
  const std::string& name = id < static_cast<int>(cones.coneData.size()) ? cones.coneData[id].coneNameCN : "";
  Label* caption = gameui::TextOnLight("name", item, name, 30, {kItem.x - 16, 44}, {0, -kItem.y * 0.5f + 30});
  caption->raycastTarget = false;
  return item;
}

// The confetti burst on the prize, over the pages.
ParticleEffect* Confetti(GameObject* parent) {
  RectTransform* rt = ui::CreateRect("unlockConfettiFx", parent, {10, 10});
  auto* fx = rt->gameObject()->AddComponent<ParticleEffect>();
  fx->maxParticles = 90;
  fx->burst = 90;
  fx->planar = true;
  fx->direction = {0, 1, 0};
  fx->spread = 75;
  fx->emitRadius = 40;
  fx->speed = {900, 1900};
  fx->drag = 2.8f;
  fx->gravity = {0, -700, 0};
  fx->lifetime = {1.6f, 2.4f};
  fx->size = {16, 26};
  fx->aspect = {0.7f, 1.5f};
  fx->rotation = {0, 360};
  fx->spin = {-420, 420};
  fx->flip = {0.8f, 2.4f};
  fx->sway = {40, 120};
  fx->colors = {look::kPrimary, look::kSecondary, look::kMoney, look::kGem, look::kCounterFront, look::kAwning};
  fx->shape = ParticleShape::RoundedRect;
  fx->cornerRadius = 0.35f;
  fx->fadeOut = 0.25f;
  fx->seed = 41;
  fx->raycastTarget = false;
  rt->gameObject()->SetActive(false);
  return fx;
}

// The page dots under the pages; a tap turns to that page.
void PageDots(GameObject* content, PageView& pages, shopManager& shop) {
  RectTransform* row =
      ui::CreateRect("pageDots", content, {64.0f * kPages, 64}, {0, kPagesY - kPagesHeight * 0.5f - 34});
  auto* dots = row->gameObject()->AddComponent<ShopPageDots>();
  dots->pages = &pages;
  dots->idle = kLocked;
  Ref<PageView> view = &pages;
  Ref<shopManager> owner = &shop;
  for (int i = 0; i < kPages; ++i) {
    const float x = 64.0f * (static_cast<float>(i) - (kPages - 1) * 0.5f);
    Image* hit = ui::CreateImage("page" + std::to_string(i), row->gameObject(), Color::clear(), {64, 64}, {x, 0});
    Image* dot = ui::CreateImage("dot", hit->gameObject(), kLocked, {22, 22}, {}, ImageShape::RoundedRect, 11);
    dot->raycastTarget = false;
    dots->dots.push_back(dot);
    dots->colours.push_back(kTierColors[static_cast<std::size_t>(i)]);
    hit->gameObject()->AddComponent<Button>()->onClick.AddListener([view, owner, i] {
      PageView* v = view.get();
      if (!v || v->currentPage() == i) return;
      v->SetPage(i, true);
      if (shopManager* s = owner.get()) s->updateShop();
    });
  }
}

// The tier's name: a soft shadow copy under the coloured one.
void TierTitle(GameObject* content, shopManager& shop) {
  const Vector2 at{0, 588};
  Label* shadow = gameui::TextOnLight("tierShadow", content, "", 62, {520, 84}, at + Vector2{0, -5});
  shadow->color = look::kTextOnLight.WithAlpha(0.22f);
  Label* name = gameui::TextOnLight("tierName", content, "", 62, {520, 84}, at);
  shop.tierLabel = {shadow, name};
}

// The shop's own gem balance (the counters sit under the panel while it is open).
Label* GemBalance(GameScene& scene, GameObject* content) {
  Image* pill = ui::CreateImage("gemBalance", content, Mix(Color::white(), look::kGem, 0.12f), {200, 66},
                                {300, 588}, ImageShape::RoundedRect, 33);
  pill->raycastTarget = false;
  gameui::IconImage("gem", pill->gameObject(), scene.icons, Icon::Gem, {62, 62}, {-72, 2});
  Label* count = gameui::TextOnLight("count", pill->gameObject(), "0", 38, {130, 60}, {24, 0});
  count->color = look::kGem;
  return count;
}

// Under the pages: the price button, the epic page's hint, the note of a finished page.
void PriceRow(GameScene& scene, GameObject* content, shopManager& shop) {
  const float y = -400;
  Button* cost = gameui::PillButton("costBtn", content, look::kPrimary, {460, 124}, "", 56);
  RectOf(cost->gameObject())->SetAnchoredPosition({0, y});
  // The pill's label becomes the price with the gem left of it.
  Label* price = cost->gameObject()->transform().Find("Label")->gameObject().GetComponent<Label>();
  RectOf(price->gameObject())->SetAnchoredPosition({40, 0});
  gameui::IconImage("gem", cost->gameObject(), scene.icons, Icon::Gem, {84, 84}, {-80, 2});
  Ref<shopManager> owner = &shop;
  cost->onClick.AddListener([owner] {
    if (shopManager* s = owner.get()) s->unlockCone();
  });
  shop.costBtn = cost;
  shop.costLabel = price;

  Image* tip = ui::CreateImage("tipBtn", content, Mix(Color::white(), kTierColors[2], 0.16f), {660, 124}, {0, y},
                               ImageShape::RoundedRect, 62);
  Ref<gameManager> gm = &scene.gm;
  tip->gameObject()->AddComponent<Button>()->onClick.AddListener([gm] {
    if (gameManager* m = gm.get()) gameui::Open(m->objSpinPanel.get());
  });
  gameui::IconImage("wheel", tip->gameObject(), scene.icons, Icon::Wheel, {84, 84}, {-250, 0});
  gameui::TextOnLight("text", tip->gameObject(), "史诗甜筒在幸运转盘中赢取", 36, {520, 60}, {40, 0});
  tip->gameObject()->SetActive(false);
  shop.tipBtn = tip->gameObject();

  Image* done = ui::CreateImage("pageDone", content, Mix(Color::white(), kEquipped, 0.14f), {620, 112}, {0, y},
                                ImageShape::RoundedRect, 56);
  done->raycastTarget = false;
  Image* tick = ui::CreateImage("check", done->gameObject(), kEquipped, {64, 64}, {-236, 0}, ImageShape::Circle);
  gameui::IconImage("icon", tick->gameObject(), scene.icons, Icon::Check, {42, 42});
  gameui::TextOnLight("text", done->gameObject(), "本页甜筒已全部解锁", 38, {480, 60}, {36, 0});
  done->gameObject()->SetActive(false);
  shop.pageDoneNote = done->gameObject();
}

}  // namespace

void BuildShopPanel(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* panel = gameui::Popup("objShopPanel", canvas, scene.icons, "甜筒商店", kCard);
  GameObject* content = gameui::PopupContent(panel);
  auto* shop = panel->AddComponent<shopManager>();
  shop->gameManagerScript = &gm;
  shop->counterSortWhenHidden = look::kCounterCanvasOrder;
  for (int i = 0; i < kPages; ++i) {
    shop->tierNames.emplace_back(kTierNames[static_cast<std::size_t>(i)]);
    shop->tierNamesChinese.emplace_back(kTierNamesChinese[static_cast<std::size_t>(i)]);
    shop->tierColors.push_back(kTierColors[static_cast<std::size_t>(i)]);
  }
  TierTitle(content, *shop);
  GemBalance(scene, content);

  // The pages: a clipped view one page wide, the pages side by side in its content.
  RectTransform* viewRect = ui::CreateRect("pages", content, {820, kPagesHeight}, {0, kPagesY});
  viewRect->gameObject()->AddComponent<Image>()->color = Color::clear();  // a drag between cards still turns
  viewRect->gameObject()->AddComponent<RectMask>();
  auto* pages = viewRect->gameObject()->AddComponent<PageView>();
  pages->content = ui::CreateRect("pageContent", viewRect->gameObject())->gameObject();
  shop->scrollScript = pages;

  // The cones' pictures, rendered once and cached.
  ConeGeometry geometry;
  geometry.rimRadius = look::kConeRimRadius;
  geometry.depth = look::kConeDepth;
  ConePictures& pictures = ConePictures::Get();
  pictures.Prepare(*scene.data.cones, geometry);
  const int cones = static_cast<int>(scene.data.cones->coneData.size());
  const Vector2 step = kItem + kItemSpacing;
  for (int p = 0; p < kPages; ++p) {
    RectTransform* page = ui::CreateRect("page" + std::to_string(p), pages->content.get());
    // Centred in the page whatever width the view lays it out at.
    RectTransform* grid = ui::CreateRect("grid", page->gameObject(), {step.x * 3, step.y * 3});
    for (int k = 0; k < shopManager::kConesPerPage; ++k) {
      const int id = p * shopManager::kConesPerPage + k;
      if (id >= cones) break;
      const Vector2 at{step.x * static_cast<float>(k % 3 - 1), -step.y * static_cast<float>(k / 3 - 1)};
      shop->items.push_back(ConeItem(scene, grid->gameObject(), id, at, kTierColors[static_cast<std::size_t>(p)],
                                     pictures.Sprite(id), *shop));
    }
  }
  PageDots(content, *pages, *shop);

  // The unlock highlight, a glowing frame waiting on the first card until an unlock.
  Image* fx = ui::CreateImage("unlockFx", content, look::kMoney.WithAlpha(0), kItem + Vector2{18, 18}, {},
                              ImageShape::RoundedRect, 42);
  fx->border = 10;
  fx->shadowColor = look::kMoney.WithAlpha(0.55f);
  fx->shadowOffset = {0, 0};
  fx->shadowSoftness = 22;
  fx->raycastTarget = false;
  shop->unlockFx = fx;
  RectTransform* fxLayer = ui::CreateRect("fxLayer", content);
  fxLayer->Stretch();
  shop->unlockConfettiFx = Confetti(fxLayer->gameObject())->gameObject();

  PriceRow(scene, content, *shop);
  Button* earn = gameui::PillButton("objEarnGemBtn", content, look::kSecondary, {420, 96}, "免费钻石", 40,
                                    &scene.icons, Icon::Video);
  RectOf(earn->gameObject())->SetAnchoredPosition({0, -540});
  Ref<gameManager> owner = &gm;
  earn->onClick.AddListener([owner] {
    if (gameManager* m = owner.get()) m->showRewardedAd("gems");
  });
  earn->gameObject()->SetActive(false);  // shown while its video is ready
  shop->earnGemBtn = earn->gameObject();
  shop->showToast = [](const std::string& text) {
    if (ToastManager* toasts = ToastManager::GetInstance()) toasts->CreatToast(text);
  };
  gm.objEarnGemBtn = earn->gameObject();
  gm.objShopPanel = panel;
}

void WireShop(GameScene& scene) {
  gameManager& gm = scene.gm;
  GameObject* panel = gm.objShopPanel.get();
  shopManager* shop = panel ? panel->GetComponent<shopManager>() : nullptr;
  MetaParts& meta = MetaParts::Of(gm);
  auto controls = std::make_shared<ShopControls>(gm, shop);
  meta.shop = controls;
  meta.shopManagerScript = shop;

  // The shop's gem balance is one of the controller's gem labels.
  if (panel)
    if (Transform* count = panel->transform().Find("card/content/gemBalance/count"))
      gm.gemLabel.push_back(count->gameObject().GetComponent<Label>());

  // The earn-gems button is put away once pressed; the shop's check shows it again
  // while its video is ready.
  if (GameObject* earn = gm.objEarnGemBtn.get())
    if (Button* button = earn->GetComponent<Button>())
      button->onClick.AddListener([weak = std::weak_ptr<ShopControls>(controls)] {
        if (auto c = weak.lock()) c->HideEarnGemsBtn();
      });

  // The upgrade button: its handler, its video face (the label's own card), and the
  // background ring whose colour says whether money pays for it.
  GameObject* upgrade = gm.shopUpgradeBtn.get();
  if (!upgrade) return;
  if (Label* video = gm.videoLabel.get()) {
    GameObject* face = video->gameObject()->parentObject();
    if (face && face != upgrade) {
      controls->videoFace = face;
      video->gameObject()->SetActive(true);
    }
  }
  Image* ring = ui::CreateImage("upGradeBtnBg", upgrade, ShopControls::UnaffordableColour(), {348, 150}, {},
                                ImageShape::RoundedRect, 56);
  ring->border = 8;
  ring->raycastTarget = false;
  if (Button* button = upgrade->GetComponent<Button>())
    button->onClick.AddListener([weak = std::weak_ptr<ShopControls>(controls)] {
      if (auto c = weak.lock()) c->upgradeShop();
    });
}

}  // namespace ss
