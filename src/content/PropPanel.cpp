// The before-level prop's offer: the offered epic cone on a glowing stand, what the
// video gives, the video button and the way out. It is shown while the game is paused
// (time scale 0), so its pop and fade run on unscaled time.
#include <string>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/PanelFade.h"
#include "content/PopIn.h"
#include "content/WheelPanel.h"
#include "core/gameManager.h"
#include "meta/BeforeGameProps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuild.h"

namespace ss {

void BuildPropPanel(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* panel = gameui::Popup("beforeGamePropPanel", canvas, scene.icons, "史诗甜筒试用", {880, 1040});
  if (auto* fade = panel->GetComponent<PanelFade>()) fade->unscaledTime = true;
  if (Transform* card = panel->transform().Find("card"))
    if (auto* pop = card->gameObject().GetComponent<PopIn>()) pop->unscaledTime = true;
  GameObject* content = gameui::PopupContent(panel);

  Image* glow = ui::CreateImage("glow", content, look::kMoney.WithAlpha(0.35f), {500, 500}, {0, 200},
                                ImageShape::Circle);
  glow->softness = 80;
  glow->raycastTarget = false;
  // The offered cone's picture is put here at scale 8; the holder brings it to the card.
  RectTransform* contain = ui::CreateRect("propContain", content, {10, 10}, {0, 200});
  const float fit = 400.0f / (176.0f * BeforeGameProps::kPictureScale);
  contain->gameObject()->transform().SetLocalScale(Vector3(fit, fit, 1));
  gm.propContain = contain->gameObject();

  Label* what = gameui::TextOnLight("what", content, "看一段视频，本关就用这款史诗甜筒", 40, {760, 60}, {0, -90});
  what->color = look::kTextOnLight;
  Label* note = gameui::TextOnLight("note", content, "仅限本关，不会解锁", 32, {760, 50}, {0, -150});
  note->color = look::kTextOnLight.WithAlpha(0.65f);

  Button* use = gameui::PillButton("useProp", content, look::kSecondary, {520, 130}, "免费试用", 50, &scene.icons,
                                   Icon::Video);
  RectOf(use->gameObject())->SetAnchoredPosition({0, -270});
  Button* skip = gameui::PillButton("skipProp", content, Color::Hex("EADFE5"), {360, 90}, "直接开始", 38);
  RectOf(skip->gameObject())->SetAnchoredPosition({0, -400});
  if (Transform* label = skip->gameObject()->transform().Find("Label"))
    if (auto* text = label->gameObject().GetComponent<Label>()) {
      text->color = look::kTextOnLight;
      text->shadowColor = Color::clear();
    }
  gm.beforeGamePropPanel = panel;
}

}  // namespace ss
