#pragma once
// Pops its object in whenever it is shown: from `from` of its size to full size with a
// short out-back ease (panels' cards, stars, effects).
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class PopIn final : public Component {
  SS_COMPONENT(PopIn)

 public:
  float from = 0.6f;
  float duration = 0.25f;
  float overshoot = kDefaultOvershoot;  // larger punches harder
  // Runs on unscaled time: a panel shown while the game is paused still pops.
  bool unscaledTime = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween pop_;
};

}  // namespace ss
