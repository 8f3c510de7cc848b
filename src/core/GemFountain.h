#pragma once
// What the controller calls on the mystery box's gift box to pay its gems once more (the
// doubled prize). The box's component lives a layer above (src/meta, `mysteryBox`), so
// the controller finds it on `mysteryBoxT` through this base.
#include "platform/core/Component.h"

namespace ss {

class GemFountain : public Component {
 public:
  // Pays the reward with the gem fountain.
  virtual void spawnGems() = 0;
};

}  // namespace ss
