#pragma once
// The drop-in of a placed decoration: before its first frame every direct child (a
// piece) is lifted kDropHeight above where it rests, and piece i, hidden until then,
// appears after delay × i seconds, falls linearly over `speed` seconds to kOvershoot
// below its rest height and rises back to it over speed / 5. The heights are the pieces'
// local ones: the decoration is placed unrotated and unscaled at the top of the scene,
// so they are the world heights, and the drop keeps going the same way if the pickup
// hands the decoration on meanwhile. A piece that is a scatter point strews its copies
// once it has come to rest.
#include "platform/core/GameObject.h"

namespace ss {

class decoration final : public Component {
  SS_COMPONENT(decoration)
 public:
  static constexpr float kDropHeight = 100;
  static constexpr float kOvershoot = 2;
  // The wait after placing a decoration of `pieces` pieces, before its picture.
  static float SettleSeconds(int pieces) { return static_cast<float>(pieces) * 0.24f + 0.5f; }

  float delay = 0.2f;  // stagger between consecutive pieces
  float speed = 0.5f;  // seconds of a piece's fall

 protected:
  void Start() override;
};

}  // namespace ss
