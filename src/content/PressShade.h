#pragma once
// Darkens a pour button as it sinks into its slot: the dispenser moves the button down
// while its tap pours and back up after, and the shade over the button follows that
// height, so the look always says whether the tap is open.
#include "platform/core/GameObject.h"

namespace ss {

class Image;

class PressShade final : public Component {
  SS_COMPONENT(PressShade)

 public:
  Ref<Image> shade;    // a dark copy of the button's shape over it
  float upHeight = 1;  // local y of the raised button (sunk is 0)
  float maxAlpha = 0.28f;

 protected:
  void LateUpdate() override;
};

}  // namespace ss
