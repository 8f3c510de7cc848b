/*
 * Moves the ground pieces to the base's height once at start, keeping their x and z.
 */
#include "core/cone.h"

#include "platform/core/GameObject.h"

namespace ss {

void cone::Start() {
  GameObject* base = baseT.get();
  if (!base) return;
  float y = base->transform().position().y;
  for (auto& ref : ground) {
    if (GameObject* g = ref.get()) {
      Vector3 p = g->transform().position();
      g->transform().SetPosition({p.x, y, p.z});
    }
  }
}

}  // namespace ss
