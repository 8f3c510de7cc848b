#pragma once
// Shows other objects whenever its own is shown (starting them over if they are on), so
// an effect that outlives its owner (the confetti of the level-completed banner, which
// fades first) still begins with it.
#include <vector>

#include "platform/core/GameObject.h"

namespace ss {

class ShowsAlong final : public Component {
  SS_COMPONENT(ShowsAlong)

 public:
  std::vector<Ref<GameObject>> others;

 protected:
  void OnEnable() override;
};

}  // namespace ss
