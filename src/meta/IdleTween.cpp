/*
 * Starts both loops on every enable from a fixed pose, the rest scale and a tilt of minus `rock`,
 * and kills them on disable.
 */
#include "meta/IdleTween.h"

#include "platform/tween/Tweens.h"

namespace ss {

void IdleTween::OnEnable() {
  Transform& t = transform();
  // Captured on the first enable only: a later one can find the scale stopped mid-breath, and
  // taking that as rest would make the size drift.
  if (!haveRest_) restScale_ = t.localScale(), haveRest_ = true;
  t.SetLocalScale(restScale_);
  t.SetLocalEulerAngles({0, 0, -rock});
  breath_ = Tweens::Scale(t, restScale_ * (1 + breath), period).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  rock_ = Tweens::LocalRotate(t, Vector3(0, 0, rock), period * 0.5f)
              .SetEase(Ease::InOutSine)
              .SetLoops(-1, LoopType::Yoyo);
}

void IdleTween::OnDisable() { Kill(); }

void IdleTween::Kill() {
  breath_.Kill();
  rock_.Kill();
}

}  // namespace ss
