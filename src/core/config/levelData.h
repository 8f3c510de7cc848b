#pragma once
#include <memory>
#include <vector>

namespace ss {

// One designed level. Indices are per tap of the dispenser (tap order).
struct levelData {
  // Flavour index into flavorConfig::flavorData for each tap.
  std::vector<int> flavors;
  // Target amount per tap in emission units; 0 leaves the tap unscored. Shared, not
  // copied: the controller's `Targets` is this very list.
  std::shared_ptr<std::vector<int>> flavorTargets = std::make_shared<std::vector<int>>();
  // Index into iceCreamConfig::iceCreamData.
  int iceCreamType = 0;
};

}  // namespace ss
