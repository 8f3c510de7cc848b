/*
 * Starts the delayed fade on enable and kills it on disable, so each showing begins its own run.
 */
#include "content/TimedFade.h"

#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiTweens.h"

namespace ss {

void TimedFade::OnEnable() {
  auto* group = gameObject()->GetComponent<OpacityGroup>();
  if (!group) return;
  // A finished run leaves alpha at 0; without this reset the next showing would stay invisible.
  group->alpha = 1;
  Ref<GameObject> self = gameObject();
  fade_ = Tweens::FadeTo(*group, 0.0f, fade).SetDelay(hold).SetEase(Ease::InQuad).OnComplete([self] {
    if (GameObject* go = self.get()) go->SetActive(false);
  });
}

void TimedFade::OnDisable() { fade_.Kill(); }

}  // namespace ss
