#pragma once
// A physics body as a marker: bodies are not simulated (cream blobs fall by tweens and
// particles by their own speed), and trigger contacts do not require one. It exists so
// that components can look up and keep the body their object carries.
#include "platform/core/Component.h"

namespace ss {

class Rigidbody : public Component {
  SS_COMPONENT(Rigidbody)
 public:
  bool isKinematic = true;
  bool useGravity = false;
};

}  // namespace ss
