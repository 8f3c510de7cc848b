#include "meta/shine.h"

#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"

namespace ss {

void shine::Start() { Sweep(); }

void shine::OnDestroy() { sweep_.Kill(); }

void shine::Sweep() {
  GameObject* strip = shineT.get();
  if (!strip) return;
  Transform& t = strip->transform();
  Vector3 at = t.localPosition();
  at.x = -offset;
  t.SetLocalPosition(at);
  Ref<shine> self = this;
  // The pause is the tween's delay, so a zero pause starts the next sweep at once.
  sweep_ = Tweens::MoveLocalX(t, offset, speed)
               .SetEase(Ease::Linear)
               .SetDelay(Random::Range(minDelay, maxDelay))
               .OnComplete([self] {
                 if (shine* s = self.get()) s->Sweep();
               });
}

}  // namespace ss
