#include "core/CreamRenderer.h"

#include <algorithm>
#include <cstring>

#include "core/CreamDispenser.h"
#include "core/CreamParticle.h"
#include "platform/core/GameObject.h"
#include "skin/CreamSkin.h"

namespace ss {

namespace {
// Bitwise: the skin's mesh is the same exactly when its positions are the same bits.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void CreamRenderer::Update() {
  particlesRead_ = 0;
  CreamDispenser* d = dispenser.get();
  if (!d) return;
  std::size_t n = std::min(creamSkins.size(), d->strands.size());
  if (handOvers_.size() < n) handOvers_.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    CreamSkin* skin = creamSkins[k].get();
    if (!skin) continue;
    HandOver& h = handOvers_[k];
    std::vector<Vector3>& out = skin->particles;
    const std::vector<Ref<CreamParticle>>& strand = d->strands[k]->Particles;
    // A new skin, a list someone else changed the length of, or a strand that lost
    // particles: start over and say everything changed.
    const ObjectId id = creamSkins[k].id();
    const bool restart = !(h.skin == id) || out.size() != h.written || h.landed > strand.size();
    if (restart) h = {id, 0, 0, 0};
    if (!restart && h.landed == strand.size() && h.written == h.landedOut) {
      skin->ParticlesChangedFrom(out.size());  // all landed: nothing can have moved
      continue;
    }
    // Refilled in place from the first particle still falling; the landed front stays.
    const std::size_t oldSize = out.size();
    std::size_t changed = restart ? 0 : oldSize;
    std::size_t w = h.landedOut;
    bool front = true;  // still in the run of landed particles from the landed front
    for (std::size_t i = h.landed; i < strand.size(); ++i) {
      CreamParticle* particle = strand[i].get();
      if (!particle) {
        // A destroyed particle is left out, as it would be from a fresh list.
        if (front) ++h.landed;
        continue;
      }
      ++particlesRead_;
      const Vector3 p = particle->transform().position();
      if (w < oldSize) {
        if (changed == oldSize && !SameBits(out[w], p)) changed = w;
        out[w] = p;
      } else {
        out.push_back(p);
      }
      ++w;
      if (front && !particle->falling()) {
        ++h.landed;
        h.landedOut = w;
      } else {
        front = false;
      }
    }
    if (w < oldSize) {
      out.resize(w);
      if (changed > w) changed = w;
    }
    h.written = w;
    skin->ParticlesChangedFrom(changed);
  }
}

}  // namespace ss
