/*
 * Gives the renderers in smr one shared material, chosen by the stored level.
 */
#include "meta/skinColorChanger.h"

#include "persistence/SaveKeys.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

namespace ss {

int skinColorChanger::Pick(std::int32_t level, int count) {
  const Random::State saved = Random::state();
  // The level alone is the seed, so the same level and material count give the same index.
  Random::InitState(static_cast<std::uint32_t>(level));
  const int index = Random::Range(0, count);
  Random::SetState(saved);
  return index;
}

void skinColorChanger::Start() {
  // Guards the draw and the lookup below, which need at least one material.
  if (skinMats.empty()) return;
  const MaterialPtr& chosen = skinMats[static_cast<std::size_t>(Pick(SaveKeys().Level(), static_cast<int>(skinMats.size())))];
  for (const Ref<MeshRenderer>& r : smr)
    if (MeshRenderer* renderer = r.get()) renderer->SetSharedMaterial(chosen);
}

}  // namespace ss
