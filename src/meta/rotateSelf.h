#pragma once
// A slowly turning sprite (the rays behind a prize): one degree about its own z axis
// every frame, clockwise, whatever the frame time.
#include "platform/core/GameObject.h"

namespace ss {

class rotateSelf final : public Component {
  SS_COMPONENT(rotateSelf)

 protected:
  void Update() override;
};

}  // namespace ss
