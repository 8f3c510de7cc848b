/*
 * Relays the hand-closing event of a child's Animator to the gameManager that Start finds by tag.
 */
#include "meta/pickUp.h"

#include "core/gameManager.h"
#include "platform/anim/Animator.h"

namespace ss {

void pickUp::Start() {
  GameObject* manager = GameObject::FindWithTag("manager");
  // Replaces the reference a copy brought along, with null when no object carries the tag.
  gameManagerScript = manager ? manager->GetComponent<gameManager>() : nullptr;
  if (auto* animator = gameObject()->GetComponentInChildren<Animator>(true)) {
    Ref<pickUp> self = this;
    handCloses_ = animator->OnEvent(kHandClosesEvent, [self] {
      if (pickUp* p = self.get()) p->pickup();
    });
  }
}

void pickUp::pickup() {
  if (gameManager* gm = gameManagerScript.get()) gm->pickup();
}

}  // namespace ss
