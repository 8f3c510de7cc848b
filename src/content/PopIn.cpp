#include "content/PopIn.h"

#include "platform/tween/Tweens.h"

namespace ss {

void PopIn::OnEnable() {
  Transform& t = transform();
  t.SetLocalScale(Vector3(from, from, 1));
  pop_ = Tweens::Scale(t, Vector3::one(), duration).SetEase(Ease::OutBack, overshoot).SetUpdate(unscaledTime);
}

void PopIn::OnDisable() {
  // Hidden mid-pop: the next showing starts from the beginning, never from a half size.
  pop_.Kill();
  transform().SetLocalScale(Vector3::one());
}

}  // namespace ss
