#pragma once
// Chooses which customer waits at the counter: one of its children, the same for a
// given stored level, drawn from the engine's generator reseeded for the pick and put
// back as it was, so no other draw of the level changes.
#include <cstdint>

#include "platform/core/GameObject.h"

namespace ss {

class gameManager;

class randomCustomer final : public Component {
  SS_COMPONENT(randomCustomer)

 public:
  Ref<gameManager> gameManagerScript;
  int seed = 220397;

  // The child index chosen for `level` among `count` (the generator left as it was).
  static int Pick(std::int32_t level, int seed, int count);

 protected:
  void Start() override;
};

}  // namespace ss
