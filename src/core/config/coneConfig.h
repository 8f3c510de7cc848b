#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/config/coneData.h"

namespace ss {

// Every cone in catalogue order: `cones` and `conePrefabs` of the scene follow it.
struct coneConfig {
  static constexpr int kConesPerTier = 9;
  static constexpr int kTierCount = 4;
  std::vector<ss::coneData> coneData;
  // The wall outlines the cones name, as in coneData::profilePoints.
  std::map<std::string, std::vector<Vector2>> profiles;
};

}  // namespace ss
