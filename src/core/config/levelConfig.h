#pragma once
#include <vector>

#include "core/config/levelData.h"

namespace ss {

// Every designed level in level order: level n uses entry n − 1.
struct levelConfig {
  std::vector<ss::levelData> levelData;
};

}  // namespace ss
