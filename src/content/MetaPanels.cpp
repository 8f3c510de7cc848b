// The panels the meta-game fills, here empty but whole: each is a popup bound to its
// controller field, opened by its button (the home column, the match card, the panel
// before it) and closed by its own. The parts the controller names inside them are in
// place: the shop's earn-gems button, the props' container; the shop, the wheel, the
// props, the mystery box (MysteryBoxPanel.cpp), the album and the gallery are built by
// their own files.
#include <string>

#include "content/AlbumPanels.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/MysteryBoxPanel.h"
#include "content/ShopPanel.h"
#include "content/WheelPanel.h"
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

void OpensPanel(Button* button, GameObject* panel) {
  Ref<GameObject> target = panel;
  button->onClick.AddListener([target] { gameui::Open(target.get()); });
}

void BuildDecoration(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  // The gallery view's strip under the rebuilt creation, with no backdrop: the ice cream
  // stays in full view, and the frame button opens the frames.
  GameObject* decoration = gameui::Layer("decorationPanel", canvas);
  Image* strip = ui::CreateImage("strip", decoration, look::kCard, {760, 250}, {}, ImageShape::RoundedRect, 48);
  strip->shadowColor = look::kSoftShadow;
  Place(strip->gameObject(), {0.5f, 0}, {0, 120});
  gameui::TextOnLight("caption", strip->gameObject(), "装饰完成！", 44, {700, 70}, {0, 70});
  decoration->SetActive(false);
  GameObject* frame = gameui::Popup("framePanel", canvas, scene.icons, "相框", kShort);
  OpensPanel(BottomButton(scene, strip->gameObject(), "frameBtn", look::kSecondary, "相框", Icon::Gallery, 30), frame);
  gm.decorationPanel = decoration;
  gm.framePanel = frame;
}

}  // namespace

void BuildMetaPanels(GameScene& scene) {
  BuildShopPanel(scene, scene.canvas);
  BuildWheelPanel(scene, scene.canvas);
  BuildMysteryBoxPanel(scene, scene.canvas);
  BuildPropPanel(scene, scene.canvas);
  BuildAlbumPanels(scene);
  BuildDecoration(scene, scene.canvas);
}

}  // namespace ss
