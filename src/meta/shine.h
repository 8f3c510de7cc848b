#pragma once
// A shine sweeping over a button: the strip `shineT` jumps to local x = -offset, waits a
// pause drawn from [minDelay, maxDelay], glides to +offset in `speed` seconds and starts
// over, for as long as it exists.
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class shine final : public Component {
  SS_COMPONENT(shine)

 public:
  Ref<GameObject> shineT;
  float offset = 300;
  float speed = 0.6f;  // seconds per sweep
  float minDelay = 1.5f, maxDelay = 3;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Sweep();
  Tween sweep_;
};

}  // namespace ss
