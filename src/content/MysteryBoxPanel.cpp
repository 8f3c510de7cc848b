#include "content/MysteryBoxPanel.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/Celebrations.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/MysteryBoxOffer.h"
#include "core/gameManager.h"
#include "meta/IdleTween.h"
#include "meta/mysteryBox.h"
#include "meta/rotateSelf.h"
#include "meta/shine.h"
#include "platform/anim/Animator.h"
#include "platform/effects/EffectPresets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

using gameui::Place;

const Vector2 kCard{880, 1000};
// The box rests at this scale and its fountain pops it to mysteryBox::kOpenedScale, so
// its parts are sized in screen pixels over this.
constexpr float kRestScale = 12;
constexpr float kBoxPixels = 330;
// The box sits a little above the card's middle, clear of the buttons; the card's content
// area is 25 px below the card's middle (its insets). The gems burst from (0, 250) of
// their layer, so the layer is shifted to put that point on the box.
const Vector2 kBoxInContent{0, 90};
const Vector2 kFountainShift{0, kBoxInContent.y - 25 - 250};
constexpr int kGems = 5, kGemsEnd = 10;  // the reward: 5 to 9 gems

// The gift box's opening, played by its animator, which stays off until the box is first
// opened: the gift squashes, leaps and bursts into gold stars and glints, and at the burst
// fires the fountain's event. Only the picture moves, so the fountain's own pop of the
// box is never overwritten by the clip.
void GiveOpenClip(GameScene& scene, GameObject* box) {
  GameObject* gift = &box->transform().Find("gift")->gameObject();
  RectTransform* burst = ui::CreateRect("openFx", gift, {0, 0});
  celebrate::StarBurst(burst->gameObject(), scene.icons, 260, 71);
  burst->gameObject()->SetActive(false);
  auto open = std::make_shared<AnimationClip>("open", 0.45f);
  open->Key("gift", ClipProperty::Scale, 0, Vector3::one(), Ease::InOutSine)
      .Key("gift", ClipProperty::Scale, 0.18f, Vector3(1.18f, 0.82f, 1), Ease::OutBack)
      .Key("gift", ClipProperty::Scale, 0.32f, Vector3(0.9f, 1.2f, 1), Ease::OutQuad)
      .Key("gift", ClipProperty::Scale, 0.45f, Vector3::one());
  open->Key("gift", ClipProperty::Rotation, 0.1f, Vector3::zero(), Ease::InOutSine)
      .Key("gift", ClipProperty::Rotation, 0.2f, Vector3(0, 0, 8), Ease::InOutSine)
      .Key("gift", ClipProperty::Rotation, 0.32f, Vector3(0, 0, -6), Ease::OutQuad)
      .Key("gift", ClipProperty::Rotation, 0.45f, Vector3::zero());
  open->Active("gift/openFx", 0, false).Active("gift/openFx", 0.32f, true);
  open->Event(0.45f, mysteryBox::kOpenEvent);
  auto* animator = box->AddComponent<Animator>();
  animator->defaultClip = "open";
  animator->AddClip(std::move(open));
  animator->SetEnabled(false);
}

// Soft gold rays turning slowly behind the box.
void Rays(GameObject* parent) {
  RectTransform* holder = ui::CreateRect("rays", parent, {0, 0});
  Place(holder->gameObject(), {0.5f, 0.5f}, kBoxInContent);
  holder->gameObject()->AddComponent<rotateSelf>();
  constexpr int kRays = 12;
  for (int i = 0; i < kRays; ++i) {
    RectTransform* arm = ui::CreateRect("ray" + std::to_string(i), holder->gameObject(), {0, 0});
    arm->transform().SetLocalEulerAngles({0, 0, 360.0f * static_cast<float>(i) / kRays});
    ui::CreateImage("beam", arm->gameObject(), look::kMoney.WithAlpha(i % 2 ? 0.22f : 0.32f), {70, 300}, {0, 200},
                    ImageShape::RoundedRect, 35);
  }
  Image* glow = ui::CreateImage("glow", parent, Color::Hex("FFF3C4").WithAlpha(0.85f), {300, 300}, {},
                                ImageShape::Circle);
  Place(glow->gameObject(), {0.5f, 0.5f}, kBoxInContent);
}

GameObject* BuildBox(GameScene& scene, GameObject* content) {
  RectTransform* box = ui::CreateRect("mysteryBoxT", content, Vector2(kBoxPixels, kBoxPixels) / kRestScale);
  Place(box->gameObject(), {0.5f, 0.5f}, kBoxInContent);
  box->transform().SetLocalScale(Vector3(kRestScale, kRestScale, kRestScale));
  gameui::IconImage("gift", box->gameObject(), scene.icons, Icon::Gift, Vector2(kBoxPixels, kBoxPixels) / kRestScale);
  box->gameObject()->AddComponent<IdleTween>();
  GiveOpenClip(scene, box->gameObject());
  return box->gameObject();
}

// The fountain's layer: the whole screen, over the counters, so the gems fly onto them.
GameObject* BuildFountainLayer(GameScene& scene, mysteryBox& box) {
  Canvas* canvas = ui::CreateCanvas("mysteryFountain", look::kEffectsCanvasOrder);
  GameObject* layer = gameui::Layer("gems", canvas->gameObject());
  layer->GetComponent<RectTransform>()->SetAnchoredPosition(kFountainShift);
  box.parent = layer;
  Image* gem = gameui::IconImage("gem", scene.templates, scene.icons, Icon::Gem, {96, 96});
  gem->gameObject()->SetActive(false);
  box.gemPrefab = gem->gameObject();
  Label* amount = gameui::TextOnColour("amount", scene.templates, "+0", 130, {420, 170});
  amount->color = look::kGemHighlight;
  amount->shadowColor = look::kGem;
  amount->shadowOffset = {0, -7};
  amount->gameObject()->SetActive(false);
  box.amountPrefab = amount->gameObject();
  return canvas->gameObject();
}

// A shine sweeping over a button now and then, kept off its rounded ends.
void Shine(GameObject* button) {
  RectTransform* mask = ui::CreateRect("shineMask", button, {400, 130});
  mask->gameObject()->AddComponent<RectMask>();
  Image* strip = ui::CreateImage("shine", mask->gameObject(), Color::white().WithAlpha(0.35f), {56, 190});
  strip->raycastTarget = false;
  strip->transform().SetLocalEulerAngles({0, 0, -20});
  auto* sweep = button->AddComponent<shine>();
  sweep->shineT = strip->gameObject();
  sweep->offset = 240;
  sweep->speed = 0.55f;
  sweep->minDelay = 1.2f;
  sweep->maxDelay = 2.4f;
}

Button* Pill(GameScene& scene, GameObject* content, const std::string& name, Color color, const std::string& text,
             Icon icon, float y) {
  Button* button = gameui::PillButton(name, content, color, {500, 130}, text, 46, &scene.icons, icon);
  Place(button->gameObject(), {0.5f, 0}, {0, y});
  return button;
}

}  // namespace

void BuildMysteryBoxPanel(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* panel = gameui::Popup("mysteryBoxPanel", canvas, scene.icons, "神秘礼盒", kCard);
  GameObject* content = gameui::PopupContent(panel);
  Rays(content);
  ParticleEffect* glints = celebrate::Effect("glints", content, kBoxInContent, 83);
  effects::Shimmer(*glints, Color::white(), {230, 230}, 5, 60);
  glints->gameObject()->SetActive(true);

  GameObject* boxObj = BuildBox(scene, content);
  auto* box = boxObj->AddComponent<mysteryBox>();
  box->minGems = kGems;
  box->maxGems = kGemsEnd;
  gm.mysteryBoxT = boxObj;
  GameObject* fountain = BuildFountainLayer(scene, *box);

  auto* offer = fountain->AddComponent<MysteryBoxOffer>();
  offer->gm = &gm;
  offer->box = box;
  Ref<MysteryBoxOffer> offerRef = offer;
  Ref<gameManager> manager = &gm;

  Button* open = Pill(scene, content, "mysteryBoxOpenBtn", look::kPrimary, "打开", Icon::Gift, 190);
  open->onClick.AddListener([offerRef] {
    if (MysteryBoxOffer* o = offerRef.get()) o->Open();
  });
  Shine(open->gameObject());
  gm.mysteryBoxOpenBtn = open->gameObject();
  Button* twice = Pill(scene, content, "mysteryBoxDoubleBtn", look::kSecondary, "双倍奖励", Icon::Video, 190);
  twice->onClick.AddListener([manager] {
    if (gameManager* m = manager.get()) m->showRewardedAd("mysteryBox");
  });
  twice->gameObject()->SetActive(false);  // offered once the box has paid
  gm.mysteryBoxDoubleBtn = twice->gameObject();
  Button* next = Pill(scene, content, "mysteryBoxNextBtn", look::kPrimary, "继续", Icon::Count, 40);
  Ref<GameObject> panelRef = panel;
  next->onClick.AddListener([panelRef] { gameui::Close(panelRef.get()); });
  next->gameObject()->SetActive(false);
  gm.mysteryBoxNextBtn = next->gameObject();
  gm.mysteryBoxPanel = panel;
}

}  // namespace ss
