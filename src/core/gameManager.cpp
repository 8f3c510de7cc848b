#include "core/gameManager.h"

#include "platform/core/GameObject.h"

namespace ss {

void gameManager::addXp(int flavorID) { curTargets[static_cast<std::size_t>(flavorID)] += 1; }

}  // namespace ss
