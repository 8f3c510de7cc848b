#pragma once
// An effect that goes by itself: each time it is shown it stays `hold` seconds, fades its
// opacity group out over `fade` seconds and hides its object (the level-completed banner).
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class TimedFade final : public Component {
  SS_COMPONENT(TimedFade)

 public:
  float hold = 0.8f;
  float fade = 0.2f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween fade_;
};

}  // namespace ss
