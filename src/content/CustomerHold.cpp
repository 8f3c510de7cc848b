/*
 * Takes over a cone at the "pickup" event: Start subscribes, Carry runs kSlideSeconds later, finds
 * the cone among the hand's children and tweens it into place, and LateUpdate then keeps it level.
 * Until Carry finds one, held_ is null and LateUpdate does nothing.
 */
#include "content/CustomerHold.h"

#include "core/cone.h"
#include "platform/anim/Animator.h"
#include "platform/tween/Tweens.h"

namespace ss {

void CustomerHold::Start() {
  auto* animator = gameObject()->GetComponent<Animator>();
  if (!animator) return;
  Ref<CustomerHold> self = this;
  handCloses_ = animator->OnEvent("pickup", [self] {
    if (CustomerHold* h = self.get())
      h->Invoke(
          [self] {
            if (CustomerHold* c = self.get()) c->Carry();
          },
          kSlideSeconds);
  });
}

void CustomerHold::Carry() {
  GameObject* palm = hand.get();
  if (!palm) return;
  // With several cones in the hand, the last child wins.
  for (Transform* child : palm->transform().children())
    if (child->gameObject().GetComponent<cone>()) held_ = &child->gameObject();
  GameObject* c = held_.get();
  if (!c) return;
  Transform& t = c->transform();
  Tweens::MoveLocal(t, holdAt, kCarrySeconds).SetEase(Ease::OutQuad);
  Tweens::Scale(t, Vector3(heldScale, heldScale, heldScale), kCarrySeconds).SetEase(Ease::OutQuad);
}

// After the clip has posed the arm: the ice cream stays upright whatever the hand does.
void CustomerHold::LateUpdate() {
  if (GameObject* c = held_.get()) c->transform().SetRotation(Quaternion::identity());
}

}  // namespace ss
