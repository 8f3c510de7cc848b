// The lucky-draw wheel: a card with a ring of lights round coloured sectors, each with
// its prize (a heap of gems and the amount, or a cone for the epic prize); the pointer
// turning from the hub; the star-spin and video-spin buttons (the free-spin count in red
// on a white badge); the odds panel listing each prize with its chance; the prize card
// with a burst of confetti. The sectors and prizes come from config/wheel.json.
#include "content/WheelPanel.h"

#include <array>
#include <cmath>
#include <string>

#include "content/ConePictures.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/GemPictures.h"
#include "content/PopIn.h"
#include "core/gameManager.h"
#include "meta/LuckyDraw.h"
#include "meta/MetaParts.h"
#include "meta/WheelControls.h"
#include "meta/shopManager.h"
#include "platform/effects/EffectPresets.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

using gameui::Place;

const Vector2 kCard{900, 1320};
const Vector2 kWheelCentre{0, 130};
constexpr float kRing = 790;    // the outer ring's diameter
constexpr float kFace = 700;    // the sectors' diameter
constexpr int kLights = 20;
// Both radii run from the wheel's centre to the middle of the item. A gem picture 124 high at 238
// covers 176 to 300, inside the face's radius of 350; a caption 60 high at 132 covers 102 to 162,
// clear of the hub's 75.
constexpr float kPrizeRadius = 238;
constexpr float kAmountRadius = 132;
constexpr float kDeg = 3.14159265f / 180.0f;

// The way a pointer at `angle` points (0 up, counter-clockwise).
Vector2 Along(float angle, float radius) {
  // At 0° this gives (0, radius), straight up; at 90° it gives (-radius, 0), to the left. The
  // minus on x makes a rising angle run counter-clockwise, as in Turn, so one angle serves both
  // the place and the tilt of an item.
  return {-std::sin(angle * kDeg) * radius, std::cos(angle * kDeg) * radius};
}

void Turn(GameObject* go, float angle) { go->transform().SetLocalRotation(Quaternion::Euler(0, 0, angle)); }

// With raycastTarget off, a bulb, badge or picture made here doesn't catch a press, which can then
// reach the button it is drawn on.
Image* Plain(const std::string& name, GameObject* parent, Color color, Vector2 size, Vector2 at,
             ImageShape shape = ImageShape::Circle, float radius = 0) {
  Image* image = ui::CreateImage(name, parent, color, size, at, shape, radius);
  image->raycastTarget = false;
  return image;
}

Color Lighter(Color c, float t) { return Color(c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a); }
Color Darker(Color c, float t) { return Color(c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a); }

// The prize a sector shows: its picture and its caption.
struct PrizeLook {
  SpritePtr picture;
  float size;
  std::string caption;
};

// The wheel face and the odds rows both ask here, so they show the same prize for a sector. Types
// other than the epic one index rewardCount and gems by their number: one past the amounts shows
// 0, one past the pictures takes the last picture. gems must not be empty.
PrizeLook LookOf(const WheelSector& sector, const WheelTable& table, const std::vector<SpritePtr>& gems) {
  const int type = static_cast<int>(sector.settings.RewardType);
  if (sector.settings.RewardType == LuckyDrawRewardType::ModelOrDimaond)
    return {ConePictures::Get().Sprite(shopManager::kFirstEpic), 150, "史诗甜筒"};
  const int amount = type < static_cast<int>(table.rewardCount.size()) ? table.rewardCount[static_cast<std::size_t>(type)] : 0;
  return {gems[static_cast<std::size_t>(std::min(type, static_cast<int>(gems.size()) - 1))], 124,
          std::to_string(amount)};
}

// Draws in passes: ring and lights, white face, slices, border lines, then prizes. The later parts
// are placed from the ring's centre as its children, and each pass is meant to lie over the one
// before, so the order of the loops matters.
void BuildFace(GameScene& scene, GameObject* content, const WheelTable& table, const std::vector<SpritePtr>& gems) {
  Image* ring = Plain("wheelRing", content, look::kAwning, {kRing, kRing}, kWheelCentre);
  ring->shadowColor = Color(0, 0, 0, 0.22f);
  ring->shadowOffset = {0, -12};
  ring->shadowSoftness = 26;
  GameObject* wheel = ring->gameObject();
  Plain("rim", wheel, Lighter(look::kAwning, 0.35f), {kRing - 22, kRing - 22}, {})->border = 6;
  for (int i = 0; i < kLights; ++i) {
    const float angle = 360.0f * static_cast<float>(i) / kLights;
    // The radius (790 + 700) / 4 = 372.5 is midway between the face's edge at 350 and the ring's
    // edge at 395. kLights must stay even, or the last light and the first would have the same
    // colour side by side.
    Image* bulb = Plain("light" + std::to_string(i), wheel, i % 2 ? look::kMoney : Color::white(), {22, 22},
                        Along(angle, (kRing + kFace) * 0.25f));
    bulb->shadowColor = (i % 2 ? look::kMoney : Color::white()).WithAlpha(0.8f);
    bulb->shadowOffset = {0, 0};
    bulb->shadowSoftness = 10;
  }
  Plain("face", wheel, Color::white(), {kFace + 8, kFace + 8}, {});
  // Slices returns its results in the order of table.sectors, not in angle order, so index i means
  // the same sector in the three loops below.
  const std::vector<WheelTable::Slice> slices = table.Slices();
  for (std::size_t i = 0; i < table.sectors.size(); ++i) {
    const WheelTable::Slice s = slices[i];
    const Color colour = table.sectors[i].color;
    // A slice: the disc filled counter-clockwise from the top over the sector's span,
    // turned to where it starts.
    Image* slice = Plain("sector" + std::to_string(i), wheel, colour, {kFace, kFace}, {});
    slice->fillMethod = FillMethod::Radial360;
    slice->fillOrigin = FillOrigin::Top;
    slice->fillClockwise = false;
    // The built-in table's first sector covers 6 to 54, between neighbours ending at 354 and
    // starting at 66. Its slice runs from 0 to 60 and so fills 60 / 360, a sixth of the disc.
    slice->SetFillAmount((s.to - s.from) / 360.0f);
    Turn(slice->gameObject(), s.from);
    // A lighter inner band gives the slice some depth.
    Image* band = Plain("band", slice->gameObject(), Lighter(colour, 0.28f), {kFace * 0.62f, kFace * 0.62f}, {});
    // As a child of the slice, the band is already turned to s.from. It needs the same fill as the
    // slice, but no Turn of its own.
    band->fillMethod = FillMethod::Radial360;
    band->fillOrigin = FillOrigin::Top;
    band->fillClockwise = false;
    band->SetFillAmount((s.to - s.from) / 360.0f);
  }
  for (std::size_t i = 0; i < table.sectors.size(); ++i) {
    const float border = slices[i].to;
    // One slice's end is the next one's start, so the ends alone give each border one line. It is
    // 350 long with its middle at 175, so it runs from the centre to the face's edge.
    Image* line = Plain("border" + std::to_string(i), wheel, Color::white(), {8, kFace * 0.5f},
                        Along(border, kFace * 0.25f), ImageShape::RoundedRect, 4);
    Turn(line->gameObject(), border);
  }
  for (std::size_t i = 0; i < table.sectors.size(); ++i) {
    // Slices keeps from below to even across the top, so the plain average lies inside the slice:
    // 0 and 60 give 30, which puts the prize about (-119, 206) from the centre.
    const float mid = (slices[i].from + slices[i].to) * 0.5f;
    const PrizeLook prize = LookOf(table.sectors[i], table, gems);
    Image* picture = Plain("prize" + std::to_string(i), wheel, Color::white(), {prize.size, prize.size},
                           Along(mid, kPrizeRadius), ImageShape::Rectangle);
    picture->sprite = prize.picture;
    Turn(picture->gameObject(), mid);
    // size() counts bytes, not characters: "150" has 3 and gets the large type, while the epic
    // caption takes several bytes for each character and gets the small one.
    Label* caption = gameui::TextOnColour("amount" + std::to_string(i), wheel, prize.caption,
                                          prize.caption.size() > 4 ? 34 : 50, {200, 60}, Along(mid, kAmountRadius));
    caption->shadowColor = Darker(table.sectors[i].color, 0.45f).WithAlpha(0.55f);
    Turn(caption->gameObject(), mid);
  }
  (void)scene;
}

// The pointer turning on the hub; its rest is straight up (angle 0).
GameObject* BuildPointer(GameScene& scene, GameObject* content) {
  // The pointer's parts hang from this small rect at offsets measured upwards from the wheel's
  // centre, so turning the rect alone swings them all about the hub. LuckyDraw receives it as
  // _point.
  RectTransform* point = ui::CreateRect("point", content, {10, 10}, kWheelCentre);
  GameObject* p = point->gameObject();
  Image* shade = Plain("shadow", p, Color(0, 0, 0, 0.16f), {40, 236}, {6, 108}, ImageShape::RoundedRect, 20);
  shade->softness = 6;
  Plain("needle", p, look::kPrimary, {40, 230}, {0, 112}, ImageShape::RoundedRect, 20);
  Image* tip = Plain("tip", p, look::kPrimary, {74, 74}, {0, 214}, ImageShape::RoundedRect, 10);
  Turn(tip->gameObject(), 45);
  Plain("shine", p, Lighter(look::kPrimary, 0.45f), {10, 170}, {-8, 120}, ImageShape::RoundedRect, 5);
  // The hub belongs to content, not to the pointer, so its star stays upright while the pointer
  // turns. Made after the pointer, it covers the needle's foot.
  Image* hub = Plain("hub", content, Color::white(), {150, 150}, kWheelCentre);
  hub->shadowColor = look::kSoftShadow;
  hub->shadowOffset = {0, -6};
  Plain("hubRing", hub->gameObject(), look::kPrimary, {150, 150}, {})->border = 12;
  gameui::IconImage("star", hub->gameObject(), scene.icons, Icon::Star, {86, 86});
  return p;
}

// The odds: each sector's prize and its chance, from the thresholds.
GameObject* BuildOdds(GameScene& scene, GameObject* layer, const WheelTable& table, const std::vector<SpritePtr>& gems,
                      LuckyDraw& draw) {
  // Not made through Plain, which would switch raycastTarget off: stretched over the screen, it
  // can keep presses from the wheel behind it.
  Image* dim = ui::CreateImage("panel_ratio", layer, look::kDim, {});
  RectOf(dim->gameObject())->Stretch();
  GameObject* panel = dim->gameObject();
  const float rowH = 96;
  // The sheet grows with the table: six sectors make it 260 + 6 × 96 = 836 high. The title, rows
  // and button are placed from its edges and follow.
  const float height = 260 + rowH * static_cast<float>(table.sectors.size());
  Image* sheet = ui::CreateImage("sheet", panel, look::kCard, {640, height}, {0, 40}, ImageShape::RoundedRect, 40);
  sheet->shadowColor = Color(0, 0, 0, 0.2f);
  sheet->gameObject()->AddComponent<PopIn>();
  GameObject* s = sheet->gameObject();
  gameui::TextOnLight("title", s, "奖品概率", 50, {600, 80}, {0, height * 0.5f - 60});
  float previous = 0;
  for (std::size_t i = 0; i < table.sectors.size(); ++i) {
    const WheelSector& sector = table.sectors[i];
    const float y = height * 0.5f - 150 - rowH * static_cast<float>(i);
    Image* row = Plain("row" + std::to_string(i), s, Lighter(sector.color, 0.7f), {560, rowH - 14}, {0, y},
                       ImageShape::RoundedRect, 30);
    const PrizeLook prize = LookOf(sector, table, gems);
    Image* picture = Plain("picture", row->gameObject(), Color::white(), {74, 74}, {-220, 0}, ImageShape::Rectangle);
    picture->sprite = prize.picture;
    const bool epic = sector.settings.RewardType == LuckyDrawRewardType::ModelOrDimaond;
    const std::string what = epic ? "史诗甜筒" : "钻石 ×" + prize.caption;
    gameui::TextOnLight("prize", row->gameObject(), what, 38, {300, 60}, {-30, 0})->align = TextAlign::MiddleLeft;
    // Prop is a running threshold, so a sector's own chance is its step over the one before: 30,
    // 55, 60, 80, 93, 100 show as 30, 25, 5, 20, 13 and 7%. The sectors must come in rising
    // threshold order, or a step turns negative.
    const float chance = sector.settings.Prop - previous;
    previous = sector.settings.Prop;
    char text[16];
    std::snprintf(text, sizeof text, "%g%%", static_cast<double>(chance));
    Label* odds = gameui::TextOnLight("odds", row->gameObject(), text, 40, {140, 60}, {200, 0});
    odds->color = Darker(sector.color, 0.35f);
  }
  Button* ok = gameui::PillButton("ok", s, look::kPrimary, {300, 96}, "知道了", 42);
  RectOf(ok->gameObject())->SetAnchoredPosition({0, -height * 0.5f + 70});
  // The listener keeps a Ref and tests it at the press, so a press does nothing once the LuckyDraw
  // is gone.
  Ref<LuckyDraw> owner = &draw;
  ok->onClick.AddListener([owner] {
    if (LuckyDraw* d = owner.get()) d->CloseRatioPanel();
  });
  panel->SetActive(false);
  (void)scene;
  return panel;
}

// The prize card over the wheel: the picture (or the won cone), its text, a button to
// take it, and confetti.
void BuildPrizeCard(GameScene& scene, GameObject* layer, LuckyDraw& draw) {
  Image* dim = ui::CreateImage("rewardPanel", layer, look::kDim, {});
  RectOf(dim->gameObject())->Stretch();
  GameObject* panel = dim->gameObject();
  Image* sheet = ui::CreateImage("prizeCard", panel, look::kCard, {640, 720}, {0, 20}, ImageShape::RoundedRect, 44);
  sheet->shadowColor = Color(0, 0, 0, 0.22f);
  sheet->shadowOffset = {0, -12};
  sheet->gameObject()->AddComponent<PopIn>();
  GameObject* s = sheet->gameObject();
  Image* ribbon = Plain("ribbon", s, look::kMoney, {420, 96}, {0, 360}, ImageShape::RoundedRect, 48);
  ribbon->shadowColor = look::kSoftShadow;
  gameui::TextOnColour("title", ribbon->gameObject(), "恭喜获得", 50, {400, 96});
  Image* glow = Plain("glow", s, look::kMoney.WithAlpha(0.32f), {380, 380}, {0, 70});
  glow->softness = 60;
  Image* picture = Plain("rewardImage", s, Color::white(), {256, 256}, {0, 70}, ImageShape::Rectangle);
  // LuckyDraw is given the parts that depend on the draw: this picture, the cone's holder, the
  // text and the panel itself.
  draw._rewardImage = picture;
  // The won cone's picture is put here at scale 8; the holder shrinks it to the card.
  RectTransform* holder = ui::CreateRect("objParent", s, {10, 10}, {0, 70});
  // At scale 8, a picture 176 wide measures 1408; times 300 / 1408, about 0.213, it comes out at
  // 300. Dividing by kConeScale keeps that width if the scale is changed.
  const float fit = 300.0f / (176.0f * LuckyDraw::kConeScale);
  holder->gameObject()->transform().SetLocalScale(Vector3(fit, fit, 1));
  draw._objParent = holder->gameObject();
  Label* text = gameui::TextOnLight("rewardText", s, "", 60, {560, 90}, {0, -160});
  text->color = look::kGem;
  draw._rewardText = text;
  RectTransform* burst = ui::CreateRect("confetti", s, {10, 10}, {0, 70});
  auto* fx = burst->gameObject()->AddComponent<ParticleEffect>();
  const std::array<Color, 6> palette{look::kPrimary, look::kSecondary, look::kMoney,
                                     look::kGem,     look::kCounterFront, look::kAwning};
  effects::Confetti(*fx, palette, 80, {0, 1, 0}, 70, 0.8f);
  fx->seed = 23;
  Button* take = gameui::PillButton("take", s, look::kPrimary, {360, 120}, "收下", 50);
  RectOf(take->gameObject())->SetAnchoredPosition({0, -290});
  Ref<LuckyDraw> owner = &draw;
  Ref<GameObject> self = panel;
  // Panel and LuckyDraw are tested separately, so the card still closes if the LuckyDraw is gone.
  take->onClick.AddListener([owner, self] {
    if (GameObject* p = self.get()) p->SetActive(false);
    if (LuckyDraw* d = owner.get()) d->DestroyObj();
  });
  panel->SetActive(false);
  draw._rewardPanel = panel;
  (void)scene;
}

void BuildButtons(GameScene& scene, GameObject* content, LuckyDraw& draw) {
  const float y = -410;
  Button* star = gameui::PillButton("btnStar", content, look::kPrimary, {350, 132}, "", 54);
  RectOf(star->gameObject())->SetAnchoredPosition({-195, y});
  gameui::IconImage("star", star->gameObject(), scene.icons, Icon::Star, {92, 92}, {-95, 4});
  // PillButton must make a child named "Label" even for an empty caption, since the result is used
  // without a test. The text is moved right to leave room for the star icon.
  Label* price = star->gameObject()->transform().Find("Label")->gameObject().GetComponent<Label>();
  price->SetText("× 3");
  RectOf(price->gameObject())->SetAnchoredPosition({40, 0});
  draw._txtStarNeeds = price;
  draw._btnStar = star;
  Ref<LuckyDraw> owner = &draw;
  star->onClick.AddListener([owner] {
    if (LuckyDraw* d = owner.get()) d->ClickStarSpin();
  });

  Button* video = gameui::PillButton("btnVideo", content, look::kSecondary, {350, 132}, "免费抽", 48, &scene.icons,
                                     Icon::Video);
  RectOf(video->gameObject())->SetAnchoredPosition({195, y});
  Image* badge = Plain("badge", video->gameObject(), Color::white(), {112, 56}, {150, 58}, ImageShape::RoundedRect, 28);
  badge->shadowColor = look::kSoftShadow;
  badge->shadowOffset = {0, -4};
  Label* count = gameui::TextOnLight("freeTimes", badge->gameObject(), "<color=red>3</color>/3", 36, {112, 56});
  draw._txtFreeTimes = count;
  draw._btnVideo = video;
  video->onClick.AddListener([owner] {
    if (LuckyDraw* d = owner.get()) d->ClickVideoSpin();
  });

  // The 3 stars and 3 videos are fixed text, like the starting texts of the price and the badge;
  // the sector table doesn't supply them.
  Label* note = gameui::TextOnLight("note", content, "每次 3 颗星，或看视频免费抽（每天 3 次）", 32, {800, 50},
                                    {0, y - 112});
  note->color = look::kTextOnLight.WithAlpha(0.7f);

  Button* odds = gameui::PillButton("btnRatio", content, Lighter(look::kGem, 0.15f), {150, 70}, "概率", 34);
  RectOf(odds->gameObject())->SetAnchoredPosition({-330, 560});
  odds->onClick.AddListener([owner] {
    if (LuckyDraw* d = owner.get()) d->OpenRatioPanel();
  });
}

}  // namespace

// The LuckyDraw must be added before the builders run, because they store parts in it and their
// buttons refer to it. One table supplies both the drawn slices and the draw's settings, which
// keeps the art in step with the angles and chances.
void BuildWheelPanel(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  const WheelTable& table = scene.data.wheel;
  GameObject* panel = gameui::Popup("objSpinPanel", canvas, scene.icons, "幸运转盘", kCard);
  GameObject* card = &panel->transform().Find("card")->gameObject();
  GameObject* content = gameui::PopupContent(panel);
  auto* draw = panel->AddComponent<LuckyDraw>();
  draw->_gameManager = &gm;
  draw->counterSortWhenHidden = look::kCounterCanvasOrder;
  draw->InitSpinTurns = WheelTuning::kInitSpinTurns;
  draw->RotateSpeed = WheelTuning::kRotateSpeed;
  draw->SlowDownTurnsMin = WheelTuning::kSlowDownTurnsMin;
  draw->SlowDownTurnsMax = WheelTuning::kSlowDownTurnsMax;
  draw->SlowTime = WheelTuning::kSlowTime;
  for (const WheelSector& s : table.sectors) draw->_luckyDrawSettings.push_back(s.settings);
  draw->_rewardCount = table.rewardCount;
  const std::vector<SpritePtr>& gems = GemPictures(scene.icons);
  draw->_rewardSprite = gems;

  BuildFace(scene, content, table, gems);
  draw->_point = BuildPointer(scene, content);
  BuildButtons(scene, content, *draw);
  if (Transform* close = card->transform().Find("close")) draw->_btnClose = close->gameObject().GetComponent<Button>();
  // Both cover the whole screen over the wheel's card.
  draw->panel_ratio = BuildOdds(scene, panel, table, gems, *draw);
  BuildPrizeCard(scene, panel, *draw);
  // WireWheel reaches the LuckyDraw through this pointer, so it has to run after this function.
  gm.objSpinPanel = panel;
}

void WireWheel(GameScene& scene) {
  gameManager& gm = scene.gm;
  MetaParts& meta = MetaParts::Of(gm);
  auto controls = std::make_shared<WheelControls>(gm);
  // The shop pointer is copied here and into the LuckyDraw below as it stands at this moment, so a
  // shop set later would reach neither.
  controls->props.shop = meta.shopManagerScript;
  controls->props.showPanel = [](GameObject* panel) { gameui::Open(panel); };
  controls->props.hidePanel = [](GameObject* panel) { gameui::Close(panel); };
  meta.wheel = controls;
  if (GameObject* panel = gm.objSpinPanel.get())
    if (auto* draw = panel->GetComponent<LuckyDraw>()) draw->_shopManager = meta.shopManagerScript;
  // The offer's buttons.
  if (GameObject* props = gm.beforeGamePropPanel.get()) {
    // meta.wheel shares ownership of the controls, while the listeners hold only a weak pointer:
    // the buttons don't keep the controls alive, and a press after they are gone does nothing.
    std::weak_ptr<WheelControls> weak = controls;
    if (Transform* use = props->transform().Find("card/content/useProp"))
      if (auto* button = use->gameObject().GetComponent<Button>())
        button->onClick.AddListener([weak] {
          if (auto c = weak.lock()) c->props.UseGameProp();
        });
    // Skipping and closing take the same exit. A path that isn't found is passed over, and that
    // button gets no listener.
    for (const char* path : {"card/content/skipProp", "card/close"})
      if (Transform* exit = props->transform().Find(path))
        if (auto* button = exit->gameObject().GetComponent<Button>())
          button->onClick.AddListener([weak] {
            if (auto c = weak.lock()) c->props.ExitGameProp();
          });
  }
}

}  // namespace ss
