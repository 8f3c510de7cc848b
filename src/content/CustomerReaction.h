#pragma once
// A waiting customer's motion, driven by its Animator's parameters: "pickup" leans in and
// reaches the arm nearest the counter out for the cone; "pickupwow" (the triple reward)
// also hops and throws the other arm up in joy. Clearing a parameter eases back to rest.
// In between the figure breathes (a slow squash of its body).
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class Animator;

class CustomerReaction final : public Component {
  SS_COMPONENT(CustomerReaction)

 public:
  static constexpr float kReachSeconds = 0.55f;

  Ref<GameObject> body;
  Ref<GameObject> reachArm;  // shoulder pivot on the counter's side; the arm hangs along −y
  Ref<GameObject> otherArm;
  // Arm pivots' local Euler angles when reaching and when cheering.
  Vector3 reachAngles{-40, 0, -80};
  Vector3 cheerAngles{0, 0, -150};
  // Lean of the whole figure towards the cone, degrees about z.
  float lean = 8;

  // True from a reach until the parameters are cleared.
  bool reaching() const { return reaching_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnParameter(const std::string& name, bool value);
  void Reach(bool wow);
  void Rest();

  Vector3 restPosition_;
  bool reaching_ = false;
  bool listening_ = false;
  Tween breath_;
};

}  // namespace ss
