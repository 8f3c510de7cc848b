#pragma once
#include <memory>

#include "content/DispenserTuning.h"
#include "core/config/flavorConfig.h"
#include "core/config/iceCreamConfig.h"
#include "core/config/levelConfig.h"

namespace ss {

// Everything the game reads from assets/config. Once accepted by the loader, every index
// in it points into its list, every level has one flavour and one target per tap, and
// every number is within its bounds (see ConfigValidator).
struct DesignerData {
  std::shared_ptr<flavorConfig> flavors;
  std::shared_ptr<levelConfig> levels;
  std::shared_ptr<iceCreamConfig> shapes;
  DispenserTuning dispenser;
};

}  // namespace ss
