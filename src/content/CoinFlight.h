#pragma once
// The money effect: each time it is shown, its children (coin pictures) burst out around
// the cone and fly one after another into the money counter, then the effect hides itself.
#include "platform/core/GameObject.h"

namespace ss {

class RectTransform;

class CoinFlight final : public Component {
  SS_COMPONENT(CoinFlight)

 public:
  static constexpr float kBurstSeconds = 0.3f;
  static constexpr float kFlightSeconds = 0.55f;
  static constexpr float kStagger = 0.06f;

  Ref<RectTransform> target;  // where the coins land (the money counter's icon)
  Vector2 origin;             // where they burst from, in this effect's own units
  float spread = 170;         // radius of the burst

 protected:
  void OnEnable() override;
};

}  // namespace ss
