#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class GameObject;

// Moves objects along a tightening, rising spiral around the axis from `center` to
// `axisTop`. The offset is measured level with each object but turned about the axis,
// so the path is a true spiral only for a vertical axis; nothing stops an object at the
// axis: it passes through and moves out on the other side.
class SpiralMovementComponent : public Component {
  SS_COMPONENT(SpiralMovementComponent)
 public:
  Ref<GameObject> center;
  Ref<GameObject> axisTop;
  float rotationSpeed = 0;  // degrees per second
  float upSpeed = 0;
  float inSpeed = 0;
  std::vector<Ref<GameObject>> moveables;

 protected:
  void Update() override;
};

}  // namespace ss
