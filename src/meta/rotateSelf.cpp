/*
 * Composes a fixed step onto the local rotation, so 360 updates make one full turn.
 */
#include "meta/rotateSelf.h"

#include "platform/math/Quaternion.h"

namespace ss {

void rotateSelf::Update() {
  Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * Quaternion::Euler(0, 0, -1));
}

}  // namespace ss
