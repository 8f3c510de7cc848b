/*
 * On enable, walks the list in order, passing over references that no longer resolve.
 */
#include "content/ShowsAlong.h"

namespace ss {

void ShowsAlong::OnEnable() {
  for (const Ref<GameObject>& ref : others)
    if (GameObject* o = ref.get()) {
      if (o->activeSelf()) o->SetActive(false);
      o->SetActive(true);
    }
}

}  // namespace ss
