/*
 * Holds the ice-cream shapes that levels pick by position through iceCreamType.
 */
#pragma once
#include <vector>

#include "core/config/iceCreamData.h"

namespace ss {

struct iceCreamConfig {
  std::vector<ss::iceCreamData> iceCreamData;
};

}  // namespace ss
