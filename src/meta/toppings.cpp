/*
 * Recolours a model once at start by giving its renderer a tinted private copy of the shared
 * material.
 */
#include "meta/toppings.h"

#include <memory>

#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ss {

void toppings::Start() {
  if (toppingColors.empty()) return;
  auto* renderer = gameObject()->GetComponent<MeshRenderer>();
  if (!renderer || !renderer->sharedMaterial()) return;
  const Color colour = toppingColors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(toppingColors.size())))];
  // Tinting the copy leaves other renderers of the shared material with their own look.
  auto own = std::make_shared<Material>(*renderer->sharedMaterial());
  own->SetColor(colour);
  renderer->SetSharedMaterial(std::move(own));
}

}  // namespace ss
