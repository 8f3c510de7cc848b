#include "content/CustomerReaction.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"

namespace ss {

void CustomerReaction::Awake() {
  restPosition_ = transform().localPosition();
  auto* animator = gameObject()->GetComponent<Animator>();
  if (!animator || listening_) return;
  listening_ = true;
  // The listener belongs to the animator, which lives and dies with this object.
  Ref<CustomerReaction> self = this;
  animator->onBoolChanged.AddListener([self](const std::string& name, bool value) {
    if (CustomerReaction* reaction = self.get()) reaction->OnParameter(name, value);
  });
}

void CustomerReaction::OnEnable() {
  if (GameObject* b = body.get()) {
    Transform& t = b->transform();
    t.SetLocalScale(Vector3::one());
    breath_ =
        Tweens::Scale(t, Vector3(1.03f, 0.97f, 1.03f), 1.3f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  }
}

void CustomerReaction::OnDisable() { breath_.Kill(); }

void CustomerReaction::OnParameter(const std::string& name, bool value) {
  if (name != "pickup" && name != "pickupwow") return;
  if (value) {
    Reach(name == "pickupwow");
  } else if (reaching_) {
    Rest();
  }
}

void CustomerReaction::Reach(bool wow) {
  reaching_ = true;
  Transform& t = transform();
  Tweens::Kill(gameObject());
  Tweens::LocalRotate(t, Vector3(0, 0, lean), kReachSeconds).SetEase(Ease::OutBack);
  Tweens::MoveLocalX(t, restPosition_.x - 0.6f, kReachSeconds).SetEase(Ease::OutQuad);
  if (GameObject* arm = reachArm.get())
    Tweens::LocalRotate(arm->transform(), reachAngles, kReachSeconds).SetEase(Ease::OutBack);
  if (!wow) return;
  Tweens::PunchPosition(t, Vector3(0, 1.4f, 0), 0.6f, 2, 0.3f);
  if (GameObject* arm = otherArm.get())
    Tweens::LocalRotate(arm->transform(), cheerAngles, kReachSeconds).SetEase(Ease::OutBack);
}

void CustomerReaction::Rest() {
  reaching_ = false;
  Transform& t = transform();
  Tweens::LocalRotate(t, Vector3::zero(), kReachSeconds).SetEase(Ease::InOutQuad);
  Tweens::MoveLocalX(t, restPosition_.x, kReachSeconds).SetEase(Ease::InOutQuad);
  for (GameObject* arm : {reachArm.get(), otherArm.get()})
    if (arm) Tweens::LocalRotate(arm->transform(), Vector3::zero(), kReachSeconds).SetEase(Ease::InOutQuad);
}

}  // namespace ss
