#pragma once
// The money effect: each time it is shown, coins burst up around `origin`, hang a moment
// and fly one after another into the money counter, and the effect hides itself when the
// last has landed. The coins are the particles of the ParticleEffect on the same object;
// this aims them at the counter as the UI lays both out (from the first frame they are
// drawn, well before the first coin leaves).
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace ss {

class RectTransform;

class CoinFlight final : public Component {
  SS_COMPONENT(CoinFlight)

 public:
  Ref<RectTransform> target;  // where the coins land (the money counter's icon)
  Vector2 origin;             // where they burst from, in this effect's own units
  int coins = 8;
  SpritePtr coin;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool Aim();
  bool aimed_ = false;
};

}  // namespace ss
