#include "content/RedEnvelope.h"

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "core/gameManager.h"
#include "platform/ui/UiBuild.h"
#include "redenvelope/ButtonTixian.h"
#include "redenvelope/HongbaoCtrl.h"
#include "redenvelope/HongbaoTemplates.h"
#include "ui/GameInterface.h"

namespace ss {
namespace {

// Left edge of the home screen, under the mini video's block.
constexpr Vector2 kButtonAnchor{0, 1};
constexpr Vector2 kButtonOffset{88, -818};  // its top-left corner: centre at (150, 880) from the top

// A white round button like the home column's, holding a small red envelope with its gold
// seal, and the caption under it.
void BuildWithdrawalButton(GameScene& scene) {
  GameObject* menu = scene.gm.menuPanel.get();
  if (!menu) return;
  Image* face = ui::CreateImage("btnTixian", menu, Color::white(), {124, 124}, {}, ImageShape::Circle, 0);
  face->shadowColor = look::kSoftShadow;
  face->shadowOffset = {0, -6};
  GameObject* button = face->gameObject();
  gameui::Place(button, kButtonAnchor, kButtonOffset);
  button->AddComponent<Button>();
  Image* envelope = ui::CreateImage("envelope", button, Color::Hex("F04B3C"), {66, 84}, {0, -2},
                                    ImageShape::RoundedRect, 12);
  envelope->raycastTarget = false;
  Image* flap = ui::CreateImage("flap", envelope->gameObject(), Color::Hex("C8322A"), {66, 34}, {0, 25},
                                ImageShape::RoundedRect, 12);
  flap->raycastTarget = false;
  Image* seal = ui::CreateImage("seal", envelope->gameObject(), Color::Hex("FFD36B"), {30, 30}, {0, 8},
                                ImageShape::Circle, 0);
  seal->raycastTarget = false;
  Label* caption = gameui::TextOnLight("caption", button, "提现", 32, {160, 48}, {0, -92});
  caption->raycastTarget = false;
  button->AddComponent<HongbaoStarter::ButtonTixian>();
}

}  // namespace

void WireRedEnvelope(GameScene& scene, GameInterface& ui) {
  HongbaoStarter::RegisterHongbaoTemplates();
  ui.checkShowHongbao = [] { HongbaoStarter::HongbaoCtrl::CheckShowHongbao({}); };
  BuildWithdrawalButton(scene);
}

}  // namespace ss
