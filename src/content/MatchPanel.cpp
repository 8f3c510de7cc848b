// The match panel: a dimmed backdrop, a card with the target picture beside the creation's
// and the match percentage beside its bar, three stars over the card, the reward buttons
// ("btnContainer/tripleBtn" for the video's triple reward, collect for the single one)
// with their reward labels, the native ad's rectangle and the triple hint of level 1.
#include <string>

#include "content/Celebrations.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/MatchView.h"
#include "content/PopIn.h"
#include "content/ShowsAlong.h"
#include "core/gameManager.h"
#include "platform/effects/EffectPresets.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

using gameui::Place;

constexpr Vector2 kCardSize{920, 880};
constexpr float kCardY = 120;  // card centre above the screen's middle
constexpr float kPicture = 330;

// A picture in a soft frame with its caption pill under it.
Image* FramedPicture(GameObject* card, const std::string& name, const std::string& caption, float x) {
  Image* frame = ui::CreateImage(name + "Frame", card, look::kWall, {kPicture + 30, kPicture + 30}, {x, 150},
                                 ImageShape::RoundedRect, 36);
  Image* picture =
      ui::CreateImage(name, frame->gameObject(), Color::white(), {kPicture, kPicture}, {}, ImageShape::RoundedRect, 26);
  picture->raycastTarget = false;
  Image* pill = ui::CreateImage("caption", frame->gameObject(), look::kAwning, {200, 54}, {0, -kPicture * 0.5f - 26},
                                ImageShape::RoundedRect, 27);
  gameui::TextOnColour("text", pill->gameObject(), caption, 32, {200, 54});
  return picture;
}

void BuildCard(GameScene& scene, GameObject* panel) {
  gameManager& gm = scene.gm;
  Image* card = ui::CreateImage("card", panel, look::kCard, kCardSize, {0, kCardY}, ImageShape::RoundedRect, 56);
  card->shadowColor = Color(0, 0, 0, 0.22f);
  card->shadowOffset = {0, -14};
  card->shadowSoftness = 28;
  card->gameObject()->AddComponent<PopIn>();
  GameObject* c = card->gameObject();
  Image* ribbon =
      ui::CreateImage("ribbon", c, look::kAwning, {520, 104}, {0, kCardSize.y * 0.5f}, ImageShape::RoundedRect, 52);
  ribbon->shadowColor = look::kSoftShadow;
  gameui::TextOnColour("title", ribbon->gameObject(), "制作完成", 54, {500, 104});

  gm.matchTargetImg = FramedPicture(c, "matchTargetImg", "目标", -215);
  Image* creation = FramedPicture(c, "creation", "你的作品", 215);
  creation->target = gm.matchTexture;

  // The percentage counts up beside its bar.
  Image* track = ui::CreateImage("matchBar", c, look::kWall, {560, 48}, {-90, -170}, ImageShape::RoundedRect, 24);
  Image* fill =
      ui::CreateImage("matchProgressBar", track->gameObject(), look::kPrimary, {}, {}, ImageShape::RoundedRect, 18);
  RectOf(fill->gameObject())->Stretch(6, 6, 6, 6);
  fill->fillMethod = FillMethod::Horizontal;
  fill->SetFillAmount(0);
  gm.matchProgressBar = fill;
  gm.matchLabel = gameui::TextOnLight("matchLabel", c, "0%", 72, {240, 100}, {300, -170});
  gameui::TextOnLight("hint", c, "与目标的相似度", 32, {500, 50}, {-90, -240})->color =
      look::kTextOnLight.WithAlpha(0.7f);

  // A decoration drops onto the cream and the level ends with the triple reward.
  Button* decorate =
      gameui::PillButton("decorateBtn", c, look::kSecondary, {220, 84}, "装饰", 38, &scene.icons, Icon::Star);
  Place(decorate->gameObject(), {1, 0}, {-36, 40});
  Ref<gameManager> manager = &gm;
  decorate->onClick.AddListener([manager] {
    if (gameManager* m = manager.get()) m->decorateIceCream();
  });
}

void BuildStars(GameScene& scene, GameObject* panel) {
  gameManager& gm = scene.gm;
  RectTransform* row = ui::CreateRect("matchStarRow", panel, {600, 220}, {0, kCardY + kCardSize.y * 0.5f + 150});
  gm.matchStars.clear();
  for (int i = 0; i < 3; ++i) {
    const float size = i == 1 ? 190.0f : 150.0f;
    RectTransform* star = ui::CreateRect("matchStar" + std::to_string(i), row->gameObject(), {size, size},
                                         {-190.0f + 190.0f * static_cast<float>(i), i == 1 ? 20.0f : -10.0f});
    star->transform().SetLocalEulerAngles({0, 0, (1.0f - static_cast<float>(i)) * 12});
    gameui::IconImage("slot", star->gameObject(), scene.icons, Icon::StarSlot, {size, size});
    Image* lit = gameui::IconImage("lit", star->gameObject(), scene.icons, Icon::Star, {size, size});
    auto* pop = lit->gameObject()->AddComponent<PopIn>();
    pop->from = 0;
    pop->duration = 0.35f;
    pop->overshoot = 3.0f;  // the stars land with a punch
    // Gold stars and glints fly off as it lands; beside the star, so its pop leaves them be.
    RectTransform* burst = ui::CreateRect("burst", star->gameObject(), {0, 0});
    celebrate::StarBurst(burst->gameObject(), scene.icons, size * 0.8f, 41u + 5u * static_cast<std::uint32_t>(i));
    burst->gameObject()->SetActive(false);
    lit->gameObject()->AddComponent<ShowsAlong>()->others = {burst->gameObject()};
    lit->gameObject()->SetActive(false);
    gm.matchStars.push_back(star->gameObject());
  }
}

// A reward button: its action above, the coin and the amount label below.
Button* RewardButton(GameScene& scene, GameObject* parent, const std::string& name, Color color, Vector2 size,
                     const std::string& title, Icon icon, Label*& amount) {
  Image* pill = ui::CreateImage(name, parent, color, size, {}, ImageShape::RoundedRect, size.y * 0.5f);
  pill->shadowColor = Color(0, 0, 0, 0.18f);
  pill->shadowOffset = {0, -10};
  auto* button = pill->gameObject()->AddComponent<Button>();
  GameObject* p = pill->gameObject();
  if (icon != Icon::Count)
    gameui::IconImage("icon", p, scene.icons, icon, {size.y * 0.56f, size.y * 0.56f},
                      {-size.x * 0.5f + size.y * 0.56f, 0});
  gameui::TextOnColour("title", p, title, 46, {size.x * 0.6f, 60}, {20, size.y * 0.17f});
  RectTransform* reward = ui::CreateRect("reward", p, {size.x * 0.6f, 56}, {20, -size.y * 0.2f});
  gameui::IconImage("coin", reward->gameObject(), scene.icons, Icon::Coin, {50, 50}, {-80, 0});
  amount = gameui::TextOnColour("amount", reward->gameObject(), "+0", 42, {160, 56}, {30, 0});
  return button;
}

void BuildButtons(GameScene& scene, GameObject* panel) {
  gameManager& gm = scene.gm;
  const float y = kCardY - kCardSize.y * 0.5f - 190;
  RectTransform* container = ui::CreateRect("btnContainer", panel, {900, 330}, {0, y});
  Label* triple = nullptr;
  Label* single = nullptr;
  Button* tripleBtn = RewardButton(scene, container->gameObject(), "tripleBtn", look::kSecondary, {640, 160},
                                   "三倍领取", Icon::Video, triple);
  RectOf(tripleBtn->gameObject())->SetAnchoredPosition({0, 70});
  Button* collectBtn = RewardButton(scene, container->gameObject(), "collectBtn", look::kPrimary, {460, 136}, "领取",
                                    Icon::Count, single);
  RectOf(collectBtn->gameObject())->SetAnchoredPosition({0, -100});
  // A glint now and then over the video button: the reward worth a look.
  ParticleEffect* shine = celebrate::Effect("shine", tripleBtn->gameObject(), {0, 0}, 57);
  effects::Shimmer(*shine, Color::white(), {290, 62}, 4, 66);
  shine->gameObject()->SetActive(true);
  gm.tripleCollectLabel = triple;
  gm.collectLabel = single;
  Ref<gameManager> manager = &gm;
  collectBtn->onClick.AddListener([manager] {
    if (gameManager* m = manager.get()) m->goToNxtLvl();
  });
  // The triple reward is the rewarded video "decoration"; the ad facade grants it (and
  // finishes the level) only when the video succeeds.
  tripleBtn->onClick.AddListener([manager] {
    if (gameManager* m = manager.get()) m->showRewardedAd("decoration");
  });

  // The triple hint of level 1: a hand on the triple button and a word on it.
  RectTransform* hint = ui::CreateRect("tutorialTriple", panel, {900, 330}, {0, y});
  auto* group = hint->gameObject()->AddComponent<OpacityGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  Image* hand = gameui::IconImage("hand", hint->gameObject(), scene.icons, Icon::Hand, {150, 150}, {250, 0});
  Tweens::MoveLocalY(hand->transform(), -20.0f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Image* bubble = ui::CreateImage("bubble", hint->gameObject(), Color::white(), {420, 84}, {-150, 165},
                                  ImageShape::RoundedRect, 42);
  bubble->shadowColor = look::kSoftShadow;
  gameui::TextOnLight("text", bubble->gameObject(), "看视频，奖励翻三倍！", 34, {400, 84});
  hint->gameObject()->SetActive(false);
  gm.tutorial.resize(3);
  gm.tutorial[2] = hint->gameObject();
}

}  // namespace

void BuildMatchPanel(GameScene& scene) {
  gameManager& gm = scene.gm;
  GameObject* panel = gameui::Layer("matchPanel", scene.canvas);
  // The backdrop takes every press outside the card and its buttons.
  Image* backdrop = ui::CreateImage("backdrop", panel, look::kDim, {});
  RectOf(backdrop->gameObject())->Stretch();
  BuildCard(scene, panel);
  BuildStars(scene, panel);
  BuildButtons(scene, panel);
  // Where the publisher's native block sits while the panel is open: between the collect
  // button and the banner strip along the bottom edge (110 high).
  RectTransform* native = ui::CreateRect("nativeRect", panel, {900, 150});
  Place(native->gameObject(), {0.5f, 0}, {0, 122});
  gm.nativeRect = native->gameObject();
  panel->SetActive(false);  // the flow opens it when the level completes
  auto* view = panel->AddComponent<MatchView>();
  view->matchCam = scene.matchCam;
  view->photoCam = gm.photoCam;
  gm.matchPanel = panel;
}

}  // namespace ss
