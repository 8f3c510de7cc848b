#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace ss {

class CreamParticle;

// The particles poured in one go, in emission order. Plain data owned by the dispenser;
// the particles themselves are scene objects that live until the scene is unloaded.
struct CreamStrand {
  std::vector<Ref<CreamParticle>> Particles;
};

}  // namespace ss
