// The panels the meta-game fills, here empty but whole: each is a popup bound to its
// controller field, opened by its button (the home column, the match card, the panel
// before it) and closed by its own. The parts the controller names inside them are in
// place: the shop's earn-gems button, the mystery box and its three buttons, the props'
// container; the album and the gallery are built by AlbumPanels.cpp.
#include <memory>
#include <string>

#include "content/AlbumPanels.h"
#include "content/Celebrations.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/ShopPanel.h"
#include "content/WheelPanel.h"
#include "core/gameManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

using gameui::Place;

const Vector2 kTall{900, 1320};
const Vector2 kShort{880, 1000};

// A button at the bottom of a popup's content.
Button* BottomButton(GameScene& scene, GameObject* content, const std::string& name, Color color,
                     const std::string& text, Icon icon, float y = 40) {
  Button* button = gameui::PillButton(name, content, color, {500, 130}, text, 46, &scene.icons, icon);
  Place(button->gameObject(), {0.5f, 0}, {0, y});
  return button;
}

// The rewarded request `request` of the ad facade, which grants its reward on success.
void AsksForVideo(Button* button, gameManager& manager, const char* request) {
  Ref<gameManager> gm = &manager;
  button->onClick.AddListener([gm, request] {
    if (gameManager* m = gm.get()) m->showRewardedAd(request);
  });
}

void ClosesPanel(Button* button, GameObject* panel) {
  Ref<GameObject> target = panel;
  button->onClick.AddListener([target] { gameui::Close(target.get()); });
}

void OpensPanel(Button* button, GameObject* panel) {
  Ref<GameObject> target = panel;
  button->onClick.AddListener([target] { gameui::Open(target.get()); });
}

// The gift box's opening, played by its animator, which stays off until the box is first
// opened: it squashes, leaps and bursts into gold stars and glints, and at the burst fires
// "spawnGems" (the mystery box binds its gem fountain to that event).
void GiveOpenClip(GameScene& scene, GameObject* gift) {
  RectTransform* burst = ui::CreateRect("openFx", gift, {0, 0});
  celebrate::StarBurst(burst->gameObject(), scene.icons, 260, 71);
  burst->gameObject()->SetActive(false);
  // The event closes the clip: from then on the animator leaves the box to the fountain's
  // own tween.
  auto open = std::make_shared<AnimationClip>("open", 0.45f);
  open->Key("", ClipProperty::Scale, 0, Vector3::one(), Ease::InOutSine)
      .Key("", ClipProperty::Scale, 0.18f, Vector3(1.18f, 0.82f, 1), Ease::OutBack)
      .Key("", ClipProperty::Scale, 0.32f, Vector3(0.9f, 1.2f, 1), Ease::OutQuad)
      .Key("", ClipProperty::Scale, 0.45f, Vector3::one());
  open->Key("", ClipProperty::Rotation, 0.1f, Vector3::zero(), Ease::InOutSine)
      .Key("", ClipProperty::Rotation, 0.2f, Vector3(0, 0, 8), Ease::InOutSine)
      .Key("", ClipProperty::Rotation, 0.32f, Vector3(0, 0, -6), Ease::OutQuad)
      .Key("", ClipProperty::Rotation, 0.45f, Vector3::zero());
  open->Active("openFx", 0, false).Active("openFx", 0.32f, true);
  open->Event(0.45f, "spawnGems");
  auto* animator = gift->AddComponent<Animator>();
  animator->defaultClip = "open";
  animator->AddClip(std::move(open));
  animator->SetEnabled(false);
}

void BuildMysteryBox(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* box = gameui::Popup("mysteryBoxPanel", canvas, scene.icons, "神秘礼盒", kShort);
  GameObject* content = gameui::PopupContent(box);
  Image* gift = gameui::IconImage("mysteryBoxT", content, scene.icons, Icon::Gift, {320, 320});
  Place(gift->gameObject(), {0.5f, 1}, {0, -30});
  GiveOpenClip(scene, gift->gameObject());
  gm.mysteryBoxT = gift->gameObject();
  Button* open = BottomButton(scene, content, "mysteryBoxOpenBtn", look::kSecondary, "打开", Icon::Video, 230);
  AsksForVideo(open, gm, "mysteryBox");
  gm.mysteryBoxOpenBtn = open->gameObject();
  // Seam: the doubled prize is offered by the mystery box once it lands.
  Button* twice = BottomButton(scene, content, "mysteryBoxDoubleBtn", look::kSecondary, "双倍奖励", Icon::Video, 230);
  twice->gameObject()->SetActive(false);
  gm.mysteryBoxDoubleBtn = twice->gameObject();
  Button* next = BottomButton(scene, content, "mysteryBoxNextBtn", look::kPrimary, "继续", Icon::Count, 60);
  ClosesPanel(next, box);
  gm.mysteryBoxNextBtn = next->gameObject();
  gm.mysteryBoxPanel = box;
}

void BuildDecoration(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* decoration = gameui::Popup("decorationPanel", canvas, scene.icons, "装饰", kShort);
  GameObject* frame = gameui::Popup("framePanel", canvas, scene.icons, "相框", kShort);
  OpensPanel(BottomButton(scene, gameui::PopupContent(decoration), "frameBtn", look::kSecondary, "相框", Icon::Gallery),
             frame);
  gm.decorationPanel = decoration;
  gm.framePanel = frame;
}

}  // namespace

void BuildMetaPanels(GameScene& scene) {
  BuildShopPanel(scene, scene.canvas);
  BuildWheelPanel(scene, scene.canvas);
  BuildMysteryBox(scene, scene.canvas);
  BuildPropPanel(scene, scene.canvas);
  BuildAlbumPanels(scene);
  BuildDecoration(scene, scene.canvas);
}

}  // namespace ss
