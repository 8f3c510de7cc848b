#pragma once
// What a customer does with the ice cream once the controller has put it in its hand
// (the clip's "pickup" event): after the cone's sideways slide, the cone comes into the
// hand, shrinks to a size the figure can hold and stays upright in it while the arm
// brings it in. The customers stand behind the counter, far from the cone, so without
// this the cone would hang in the air in front of them.
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"

namespace ss {

class CustomerHold final : public Component {
  SS_COMPONENT(CustomerHold)

 public:
  CustomerHold() = default;
  CustomerHold(const CustomerHold& other)
      : Component(other), hand(other.hand), holdAt(other.holdAt), heldScale(other.heldScale) {}

  static constexpr float kSlideSeconds = 0.15f;  // the controller's sideways slide
  static constexpr float kCarrySeconds = 0.45f;

  Ref<GameObject> hand;
  Vector3 holdAt{0, 2.2f, -0.9f};  // where the cone's rim goes, in the hand's space: the hand round its middle
  float heldScale = 0.38f;

  // The cone in the hand (null before the pickup).
  GameObject* held() const { return held_.get(); }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Carry();

  Registration handCloses_;
  Ref<GameObject> held_;
};

}  // namespace ss
