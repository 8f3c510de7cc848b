/*
 * Holds the flavours in the order that levels index them by.
 */
#pragma once
#include <vector>

#include "core/config/flavorData.h"

namespace ss {

struct flavorConfig {
  std::vector<ss::flavorData> flavorData;
};

}  // namespace ss
