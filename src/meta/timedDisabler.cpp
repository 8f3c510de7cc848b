#include "meta/timedDisabler.h"

namespace ss {

void timedDisabler::OnEnable() {
  Ref<GameObject> self = gameObject();
  Invoke(
      [self] {
        if (GameObject* go = self.get()) go->SetActive(false);
      },
      delay);
}

// A countdown left from an earlier showing must not switch off a later one early.
void timedDisabler::OnDisable() { CancelInvoke(); }

}  // namespace ss
