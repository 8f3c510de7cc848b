#pragma once
// A pointing finger that taps: `fingerPoint` goes from (point0, scale0) to (point1,
// scale1) and back, each leg taking `clickSpeed` seconds of real time whatever the
// distance.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace ss {
class GameObject;
}

namespace ss::HongbaoStarter {

class FingerClick final : public Component {
  SS_COMPONENT(FingerClick)

 public:
  Ref<GameObject> fingerPoint;
  Vector2 point0{0, 0}, scale0{1, 1}, point1{0, 0}, scale1{1, 1};
  float clickSpeed = 0.5f;  // seconds per leg
  bool dirClick = false;
  float duration = 0;
  float deltaDist = 0, deltaScale = 0;  // per second

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace ss::HongbaoStarter
