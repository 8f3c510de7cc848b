// The scene's toasts: the manager, the anchor they stack up from (below the middle of the
// screen, over every panel) and the template of one toast: a dark, rounded background
// with the words in white, the words wrapping at about ten characters a line as the
// background grows.
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "platform/ui/UiBuild.h"
#include "ui/ToastHandler.h"
#include "ui/ToastManager.h"

namespace ss {

void BuildToasts(GameScene& scene) {
  RectTransform* anchor = ui::CreateRect("toasts", scene.effectsCanvas, {0, 0}, {0, -560});

  Image* background = ui::CreateImage("toast", scene.templates, look::kTextOnLight.WithAlpha(0.9f), ToastHandler::BackgroundSize(0), {},
                                      ImageShape::RoundedRect, 40);
  background->raycastTarget = false;
  background->shadowColor = look::kSoftShadow;
  background->shadowOffset = {0, -6};
  Label* words = gameui::TextOnColour("text", background->gameObject(), "", 48, {});
  RectOf(words->gameObject())->Stretch(50, 25, 50, 25);
  auto* handler = background->gameObject()->AddComponent<ToastHandler>();
  handler->image = background;
  handler->text = words;

  auto* manager = GameObject::Create("ToastManager")->AddComponent<ToastManager>();
  manager->ToastPrefab = background->gameObject();
  manager->Parent = anchor->gameObject();
  manager->Interval = 0.5f;
}

}  // namespace ss
