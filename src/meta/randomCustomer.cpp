/*
 * Maps the stored level to a child index and activates that child, leaving the others as they are.
 */
#include "meta/randomCustomer.h"

#include "core/gameManager.h"
#include "persistence/SaveKeys.h"
#include "platform/core/Random.h"

namespace ss {

int randomCustomer::Pick(std::int32_t level, int seed, int count) {
  const Random::State saved = Random::state();
  // 32-bit product, wrapping: computed unsigned so the overflow is defined.
  const auto product = static_cast<std::uint32_t>(level) * static_cast<std::uint32_t>(seed);
  // With the default seed, level 2 seeds the generator with 440794.
  Random::InitState(product);
  const int index = Random::Range(0, count);
  Random::SetState(saved);
  return index;
}

void randomCustomer::Start() {
  GameObject* manager = GameObject::FindWithTag("manager");
  gameManagerScript = manager ? manager->GetComponent<gameManager>() : nullptr;
  const int count = transform().childCount();
  // Without children there is no index to draw and no child to fetch.
  if (count == 0) return;
  const int index = Pick(SaveKeys().Level(), seed, count);
  transform().GetChild(index)->gameObject().SetActive(true);
}

}  // namespace ss
