// The panels the meta-game fills, here empty but whole: each is a popup bound to its
// controller field, opened by its button (the home column, the match card, the panel
// before it) and closed by its own. The parts the controller names inside them are in
// place: the shop's earn-gems button, the mystery box and its three buttons, the props'
// container, the album's list, the gallery's list, its empty note and its item template.
#include <string>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "core/gameManager.h"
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

void BuildShop(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* shop = gameui::Popup("objShopPanel", canvas, scene.icons, "商店", kTall);
  Button* earn =
      BottomButton(scene, gameui::PopupContent(shop), "objEarnGemBtn", look::kSecondary, "免费钻石", Icon::Video);
  AsksForVideo(earn, gm, "gems");
  gm.objEarnGemBtn = earn->gameObject();
  gm.objShopPanel = shop;
}

void BuildMysteryBox(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* box = gameui::Popup("mysteryBoxPanel", canvas, scene.icons, "神秘礼盒", kShort);
  GameObject* content = gameui::PopupContent(box);
  Image* gift = gameui::IconImage("mysteryBoxT", content, scene.icons, Icon::Gift, {320, 320});
  Place(gift->gameObject(), {0.5f, 1}, {0, -30});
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

void BuildProps(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* props = gameui::Popup("beforeGamePropPanel", canvas, scene.icons, "道具", kShort);
  GameObject* content = gameui::PopupContent(props);
  RectTransform* contain = ui::CreateRect("propContain", content, {760, 520});
  Place(contain->gameObject(), {0.5f, 1}, {0, -30});
  gm.propContain = contain->gameObject();
  ClosesPanel(BottomButton(scene, content, "skip", look::kPrimary, "开始", Icon::Count), props);
  gm.beforeGamePropPanel = props;
}

void BuildAlbum(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* album = gameui::Popup("objPhotoPanel", canvas, scene.icons, "相册", kTall);
  RectTransform* list = ui::CreateRect("photoPanel", gameui::PopupContent(album));
  list->Stretch();
  RectTransform* container = ui::CreateRect("photoContainer", list->gameObject(), {800, 1100});
  Place(container->gameObject(), {0.5f, 1}, {0, 0});
  gm.photoPanel = list->gameObject();
  gm.photoContainer = container->gameObject();
  gm.objPhotoPanel = album;
}

void BuildGallery(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* gallery = gameui::Popup("galleryPanel", canvas, scene.icons, "画廊", kTall);
  RectTransform* container = ui::CreateRect("galleryItemContainer", gameui::PopupContent(gallery), {800, 1100});
  Place(container->gameObject(), {0.5f, 1}, {0, 0});
  gm.galleryItemContainer = container->gameObject();
  // Child 2 of the panel: the note shown while the gallery is empty.
  Label* note = gameui::TextOnLight("emptyNote", gallery, "还没有装饰过的作品哦", 44, {700, 80});
  note->gameObject()->SetActive(false);

  // A list item: child 0 its card, child 1 the picture.
  RectTransform* item = ui::CreateRect("galleryItem", scene.templates, {240, 240});
  ui::CreateImage("card", item->gameObject(), look::kWall, {240, 240}, {}, ImageShape::RoundedRect, 32);
  ui::CreateImage("picture", item->gameObject(), Color::white(), {210, 210}, {}, ImageShape::RoundedRect, 24);
  gm.galleryItemPrefab = item->gameObject();
  gm.galleryPanel = gallery;

  GameObject* view = gameui::Popup("galleryDecorationPanel", canvas, scene.icons, "作品", kShort);
  gm.galleryDecorationPanel = view;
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

void BuildWheel(GameScene& scene, GameObject* canvas) {
  GameObject* wheel = gameui::Popup("objSpinPanel", canvas, scene.icons, "幸运转盘", kTall);
  scene.gm.objSpinPanel = wheel;
}

}  // namespace

void BuildMetaPanels(GameScene& scene) {
  BuildShop(scene, scene.canvas);
  BuildWheel(scene, scene.canvas);
  BuildMysteryBox(scene, scene.canvas);
  BuildProps(scene, scene.canvas);
  BuildAlbum(scene, scene.canvas);
  BuildGallery(scene, scene.canvas);
  BuildDecoration(scene, scene.canvas);
}

}  // namespace ss
