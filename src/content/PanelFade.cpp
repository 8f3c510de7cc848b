/*
 * Fades a panel out through its opacity group, then hides it; closing_ stays set until OnEnable
 * resets everything.
 */
#include "content/PanelFade.h"

#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiTweens.h"

namespace ss {

void PanelFade::OnEnable() {
  fade_.Kill();
  closing_ = false;
  if (auto* group = gameObject()->GetComponent<OpacityGroup>()) {
    group->alpha = 1;
    group->interactable = true;
  }
}

void PanelFade::Open() {
  // A fading panel is still active, so SetActive(true) would not bring OnEnable; calling it here
  // stops the fade and restores full opacity.
  if (closing_) OnEnable();
  gameObject()->SetActive(true);
}

void PanelFade::Close() {
  if (closing_ || !gameObject()->activeSelf()) return;
  auto* group = gameObject()->GetComponent<OpacityGroup>();
  // Without a group there is nothing to fade, so the panel hides at once.
  if (!group) {
    gameObject()->SetActive(false);
    return;
  }
  closing_ = true;
  // A closing panel takes no more presses.
  group->interactable = false;
  Ref<GameObject> self = gameObject();
  Ref<OpacityGroup> faded = group;
  fade_ = Tweens::FadeTo(*group, 0.0f, kCloseSeconds).SetEase(Ease::OutQuad).SetUpdate(unscaledTime).OnComplete([self, faded] {
    if (OpacityGroup* g = faded.get()) g->interactable = true;
    if (GameObject* panel = self.get()) panel->SetActive(false);
  });
}

}  // namespace ss
