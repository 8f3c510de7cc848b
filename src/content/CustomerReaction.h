#pragma once
// A waiting customer's clips, played by its Animator: "idle" breathes (a slow squash of
// the body); "pickup" leans in and reaches the arm nearest the counter out for the cone,
// closing the hand on it; "pickupwow" (the triple reward) also hops and throws the other
// arm up in joy. Both reaching clips fire the event "pickup" at the frame the hand closes,
// which is where the cone is handed over. Clearing the parameter blends back to the idle.
#include "platform/core/GameObject.h"

namespace ss {

class CustomerReaction final : public Component {
  SS_COMPONENT(CustomerReaction)

 public:
  static constexpr float kReachSeconds = 0.55f;
  // When the reaching hand closes on the cone (the event "pickup").
  static constexpr float kHandClosesAt = 0.5f;
  // When the arm has brought the ice cream in (the reaching clips' length).
  static constexpr float kHoldsAt = 1.1f;

  Ref<GameObject> body;
  Ref<GameObject> reachArm;  // shoulder pivot on the counter's side; the arm hangs along −y
  Ref<GameObject> otherArm;
  Ref<GameObject> hand;      // the reaching arm's hand
  // Arm pivots' local Euler angles when reaching and when cheering.
  Vector3 reachAngles{-40, 0, -80};
  Vector3 cheerAngles{0, 0, -150};
  // The reaching arm holding the ice cream up in front of the figure.
  Vector3 holdAngles{-75, 0, -30};
  // Lean of the whole figure towards the cone, degrees about z.
  float lean = 8;

  // True while a reaching clip plays. The clips are made before the first frame, when the
  // builder has set the fields above.
  bool reaching() const;

 protected:
  void Start() override;

 private:
  bool clipsAdded_ = false;
};

}  // namespace ss
