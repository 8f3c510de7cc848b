#pragma once
// Seats a placed decoration's pieces on the cream actually beneath them: when the copy
// wakes (before its drop-in reads the rest heights), each direct child is moved to where
// a ray cast straight down from high above it first meets the cream's layer, raised by its entry
// of `lift` (sunk when negative). A piece whose ray meets nothing keeps its height, so the
// designer's estimate stands in for cream that is not there.
#include <vector>

#include "platform/core/GameObject.h"

namespace ss {

class sitOnCream final : public Component {
  SS_COMPONENT(sitOnCream)
 public:
  static constexpr float kCastHeight = 60;  // above the piece's own height
  std::vector<float> lift;  // per child, in order; missing entries count 0

 protected:
  void Awake() override;
};

}  // namespace ss
