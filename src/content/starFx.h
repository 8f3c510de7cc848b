#pragma once
// The effect of an in-game star: shown by the level's scoring, it switches the lit star
// on before its own first frame and bursts once around it: a ring (its own picture, or
// its first child's) grows and fades, and the particle effects under it fling out gold
// stars and glints.
#include "platform/core/GameObject.h"

namespace ss {

class starFx final : public Component {
  SS_COMPONENT(starFx)

 public:
  static constexpr float kBurstSeconds = 0.45f;

  Ref<GameObject> activeT;  // the lit star

 protected:
  void Start() override;
};

}  // namespace ss
