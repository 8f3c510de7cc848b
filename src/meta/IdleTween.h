#pragma once
// A looping idle motion on its own object while it is shown: a slow breath of its scale
// and a little rock about z, both yoyo. The gift box of the mystery box wears one until
// it opens (the box kills it then).
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class IdleTween final : public Component {
  SS_COMPONENT(IdleTween)

 public:
  float breath = 0.06f;   // relative scale change at the top of a breath
  float rock = 4;         // degrees either way about z
  float period = 1.1f;    // seconds of one way of the breath

  // Stops both motions where they are.
  void Kill();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween breath_, rock_;
  Vector3 restScale_;
  bool haveRest_ = false;
};

}  // namespace ss
