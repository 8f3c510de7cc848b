#pragma once
// Switches its own object off `delay` seconds after each time it is shown; shown again
// before that, it counts from the start.
#include "platform/core/GameObject.h"

namespace ss {

class timedDisabler final : public Component {
  SS_COMPONENT(timedDisabler)

 public:
  float delay = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ss
