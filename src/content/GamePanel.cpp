// The in-level controls (gamePanel): the progress bar with its three star slots, the
// target picture in its frame, the restart button and the pour-button bar; and the hints
// of levels 1 and 11 over the bar.
#include <string>

#include "content/Celebrations.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/PourKeys.h"
#include "content/PressShade.h"
#include "content/starFx.h"
#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

using gameui::Place;

constexpr float kBarWidth = 430;
constexpr float kBarHeight = 40;
constexpr float kStarSize = 66;

void BuildProgress(GameScene& scene, GameObject* panel) {
  gameManager& gm = scene.gm;
  Image* track = ui::CreateImage("progress", panel, Color::white(), {kBarWidth, kBarHeight}, {},
                                 ImageShape::RoundedRect, kBarHeight * 0.5f);
  Place(track->gameObject(), {0, 1}, {300, -196});
  track->shadowColor = look::kSoftShadow;
  track->shadowOffset = {0, -4};
  Image* fill = ui::CreateImage("fill", track->gameObject(), look::kAwning, {}, {}, ImageShape::RoundedRect,
                                kBarHeight * 0.5f - 6);
  RectOf(fill->gameObject())->Stretch(6, 6, 6, 6);
  fill->fillMethod = FillMethod::Horizontal;
  fill->SetFillAmount(0);
  gm.levelProgressBar = fill;

  // Star slots at 25, 50 and 75 % of the bar: the slot's own picture is the empty star,
  // child 0 the lit one and child 1 its effect, which lights it.
  gm.stars.clear();
  for (int i = 0; i < 3; ++i) {
    const float x = kBarWidth * (0.25f * static_cast<float>(i + 1) - 0.5f);
    Image* slot = gameui::IconImage("star" + std::to_string(i), track->gameObject(), scene.icons, Icon::StarSlot,
                                    {kStarSize, kStarSize}, {x, 0});
    Image* lit = gameui::IconImage("lit", slot->gameObject(), scene.icons, Icon::Star, {kStarSize, kStarSize});
    lit->gameObject()->SetActive(false);
    // The effect: a ring that grows and fades, and gold stars and glints flung out.
    RectTransform* fx = ui::CreateRect("fx", slot->gameObject(), {kStarSize, kStarSize});
    Image* ring = ui::CreateImage("ring", fx->gameObject(), look::kMoney, {kStarSize, kStarSize}, {}, ImageShape::Circle);
    ring->border = 6;
    ring->raycastTarget = false;
    celebrate::StarBurst(fx->gameObject(), scene.icons, 80, 31u + static_cast<std::uint32_t>(i) * 7u);
    fx->gameObject()->AddComponent<starFx>()->activeT = lit->gameObject();
    fx->gameObject()->SetActive(false);
    gm.stars.push_back(slot->gameObject());
  }
}

void BuildTargetFrame(GameScene& scene, GameObject* panel) {
  Image* frame = ui::CreateImage("targetFrame", panel, Color::white(), {280, 280}, {}, ImageShape::RoundedRect, 40);
  Place(frame->gameObject(), {1, 1}, {-36, -150});
  frame->shadowColor = look::kSoftShadow;
  frame->shadowOffset = {0, -8};
  frame->shadowSoftness = 18;
  Image* picture =
      ui::CreateImage("targetImg", frame->gameObject(), Color::white(), {248, 248}, {}, ImageShape::RoundedRect, 28);
  picture->raycastTarget = false;
  scene.gm.targetImg = picture;
  Image* caption =
      ui::CreateImage("caption", frame->gameObject(), look::kAwning, {120, 50}, {0, -140}, ImageShape::RoundedRect, 25);
  gameui::TextOnColour("text", caption->gameObject(), "目标", 32, {120, 50});
}

void BuildRestart(GameScene& scene, GameObject* panel) {
  Button* restart = gameui::RoundIconButton("restartBtn", panel, scene.icons, Icon::Restart, "", 110);
  Place(restart->gameObject(), {0, 1}, {44, -160});
  Ref<gameManager> gm = &scene.gm;
  restart->onClick.AddListener([gm] {
    if (gameManager* m = gm.get()) m->restartGame();
  });
  restart->gameObject()->SetActive(false);  // shown from the first pour
  scene.gm.restartBtn = restart->gameObject();
}

// The bar, slot i and its button: the slot (a dark well the button sinks into) holds the
// button as child 0 and the flavour's name as child 1; the button's child 0 is the disc
// the dispenser paints in the flavour's button colour.
void BuildPourBar(GameScene& scene, GameObject* panel) {
  RectTransform* bar = ui::CreateRect("pourBar", panel, {look::kCanvasWidth, look::kPourBarHeight});
  Place(bar->gameObject(), {0.5f, 0}, {0, look::kPourBarBottom});
  auto* keys = bar->gameObject()->AddComponent<PourKeys>();
  Ref<gameManager> gm = &scene.gm;
  const float up = CreamDispenser::kButtonUpHeight;
  const float size = look::kPourButtonSize;
  std::vector<Ref<GameObject>> buttons;
  for (int i = 0; i < CreamDispenser::kTapCount; ++i) {
    Image* slot =
        ui::CreateImage("slot" + std::to_string(i), bar->gameObject(), Color(0.2f, 0.3f, 0.28f, 0.22f), {size, size},
                        {look::kPourSlotSpacing * static_cast<float>(i - 1), look::kPourSlotRaise}, ImageShape::Circle);
    slot->raycastTarget = false;
    RectTransform* btn = ui::CreateRect("pourBtn" + std::to_string(i), slot->gameObject(), {size, size}, {0, up});
    auto* button = btn->gameObject()->AddComponent<Button>();
    Image* disc = ui::CreateImage("disc", btn->gameObject(), Color::white(), {size, size}, {}, ImageShape::Circle);
    disc->shadowColor = Color(0, 0, 0, 0.2f);
    disc->shadowOffset = {0, -10};
    Image* shade =
        ui::CreateImage("shade", btn->gameObject(), Color(0.1f, 0.05f, 0.05f, 0), {size, size}, {}, ImageShape::Circle);
    shade->raycastTarget = false;
    Image* gloss =
        ui::CreateImage("gloss", btn->gameObject(), Color::white().WithAlpha(0.28f), {size * 0.62f, size * 0.26f},
                        {0, size * 0.27f}, ImageShape::RoundedRect, size * 0.13f);
    gloss->raycastTarget = false;
    auto* sink = btn->gameObject()->AddComponent<PressShade>();
    sink->shade = shade;
    sink->upHeight = up;
    Label* name = gameui::TextOnLight("name", slot->gameObject(), "", 46, {320, 64}, {0, -size * 0.5f - 46});
    name->shadowColor = Color::white().WithAlpha(0.6f);
    name->shadowOffset = {0, -2};
    button->onPress.AddListener([gm, i] {
      if (gameManager* m = gm.get()) m->startPouring(i);
    });
    button->onRelease.AddListener([gm, i] {
      if (gameManager* m = gm.get()) m->stopPouring(i);
    });
    keys->buttons[static_cast<std::size_t>(i)] = button;
    buttons.push_back(btn->gameObject());
  }
  scene.dispenser->tapBtns = buttons;
}

// A hint over the pour bar: a layer the size of the bar that fades as a whole and never
// takes a press from the buttons under it.
GameObject* HintLayer(const std::string& name, GameObject* panel) {
  RectTransform* hint = ui::CreateRect(name, panel, {look::kCanvasWidth, look::kPourBarHeight});
  Place(hint->gameObject(), {0.5f, 0}, {0, look::kPourBarBottom});
  auto* group = hint->gameObject()->AddComponent<OpacityGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  hint->gameObject()->SetActive(false);
  return hint->gameObject();
}

// A pointing hand pressing on a button: its fingertip rests on the button's middle and it
// taps in a slow loop while shown.
void PressingHand(GameScene& scene, GameObject* hint, float x, float delay) {
  const float up = CreamDispenser::kButtonUpHeight;
  RectTransform* holder = ui::CreateRect("hand", hint, {170, 170}, {x + 40, look::kPourSlotRaise + up - 72});
  Image* hand = gameui::IconImage("picture", holder->gameObject(), scene.icons, Icon::Hand, {170, 170});
  Tweens::MoveLocalY(hand->transform(), -22.0f, 0.55f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetDelay(delay);
}

void Bubble(GameObject* hint, const std::string& text, Vector2 at, float width) {
  Image* bubble = ui::CreateImage("bubble", hint, Color::white(), {width, 96}, at, ImageShape::RoundedRect, 48);
  bubble->shadowColor = look::kSoftShadow;
  bubble->raycastTarget = false;
  gameui::TextOnLight("text", bubble->gameObject(), text, 38, {width - 40, 96});
}

void BuildHints(GameScene& scene, GameObject* panel) {
  gameManager& gm = scene.gm;
  // Both lie right of the shop upgrade, over the counter, clear of the level's cone.
  // Level 1: hold the first button.
  GameObject* first = HintLayer("tutorialPour", panel);
  PressingHand(scene, first, -look::kPourSlotSpacing, 0);
  Bubble(first, "按住按钮，挤出冰淇淋", {120, 330}, 600);
  // Level 11: two buttons held together twist two flavours into one strand.
  GameObject* twist = HintLayer("tutorialTwist", panel);
  PressingHand(scene, twist, -look::kPourSlotSpacing, 0);
  PressingHand(scene, twist, 0, 0.2f);
  Bubble(twist, "同时按住两个按钮，挤出双色旋风！", {170, 330}, 660);
  gm.tutorial.resize(3);
  gm.tutorial[0] = first;
  gm.tutorial[1] = twist;
}

}  // namespace

void BuildGamePanel(GameScene& scene) {
  GameObject* panel = gameui::Layer("gamePanel", scene.canvas);
  scene.gm.gamePanel = panel;
  BuildProgress(scene, panel);
  BuildTargetFrame(scene, panel);
  BuildRestart(scene, panel);
  BuildPourBar(scene, panel);
}

void BuildPourHints(GameScene& scene) {
  // Over the home screen too: nothing of it covers a hint.
  BuildHints(scene, gameui::Layer("pourHints", scene.canvas));
}

}  // namespace ss
