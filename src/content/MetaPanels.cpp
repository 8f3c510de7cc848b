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
  BuildMysteryBoxPanel(scene, scene.canvas);
  BuildPropPanel(scene, scene.canvas);
  BuildAlbumPanels(scene);
  BuildDecoration(scene, scene.canvas);
}

}  // namespace ss
