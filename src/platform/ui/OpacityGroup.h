#pragma once
// Fades, blocks and disables a whole subtree at once: `alpha` multiplies every graphic
// below, `interactable` false disables every control below (with the disabled look),
// `blocksRaycasts` false lets presses pass through the subtree to whatever is under it.
#include "platform/core/GameObject.h"

namespace ss {

class OpacityGroup final : public Component {
  SS_COMPONENT(OpacityGroup)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Starts afresh instead of combining with the groups above.
  bool ignoreParentGroups = false;
};

}  // namespace ss
