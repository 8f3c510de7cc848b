#include "core/CreamRenderer.h"

#include "core/CreamDispenser.h"
#include "core/CreamParticle.h"
#include "platform/core/GameObject.h"
#include "skin/CreamSkin.h"

namespace ss {

void CreamRenderer::Update() {
  CreamDispenser* d = dispenser.get();
  if (!d) return;
  std::size_t n = std::min(creamSkins.size(), d->strands.size());
  for (std::size_t k = 0; k < n; ++k) {
    CreamSkin* skin = creamSkins[k].get();
    if (!skin) continue;
    // Refilled in place rather than replaced: same contents, and a long level does not
    // reallocate every skin's list every frame.
    std::vector<Vector3>& out = skin->particles;
    out.clear();
    for (const Ref<CreamParticle>& p : d->strands[k]->Particles)
      if (CreamParticle* particle = p.get()) out.push_back(particle->transform().position());
  }
}

}  // namespace ss
