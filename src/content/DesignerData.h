#pragma once
#include <memory>

#include "content/DispenserTuning.h"
#include "content/WheelTable.h"
#include "core/config/coneConfig.h"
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
  // The "huaweisd" channel's levels (the resource "levelConfigHuaweiSd"), checked like
  // `levels`. That channel swaps target models 0–9 with 20–29, so its level k shows the
  // model made for designed level HuaweiSdModelLevel(k); each of its levels pours the
  // flavours and shape of that level, in the same proportions.
  std::shared_ptr<levelConfig> levelsHuaweiSd;
  std::shared_ptr<iceCreamConfig> shapes;
  std::shared_ptr<coneConfig> cones;
  DispenserTuning dispenser;
  WheelTable wheel;
};

// The "huaweisd" channel swaps iceCreams[k] with iceCreams[kHuaweiSdSwapOffset + k] for
// k < kHuaweiSdSwapCount when the controller is created, so it needs at least
// kHuaweiSdSwapOffset + kHuaweiSdSwapCount target models.
inline constexpr int kHuaweiSdSwapCount = 10;
inline constexpr int kHuaweiSdSwapOffset = 20;
inline constexpr int kHuaweiSdMinLevels = kHuaweiSdSwapOffset + kHuaweiSdSwapCount;

// The designed level whose target model that channel shows at level index k.
constexpr int HuaweiSdModelLevel(int k) {
  if (k >= 0 && k < kHuaweiSdSwapCount) return k + kHuaweiSdSwapOffset;
  if (k >= kHuaweiSdSwapOffset && k < kHuaweiSdSwapOffset + kHuaweiSdSwapCount) return k - kHuaweiSdSwapOffset;
  return k;
}

}  // namespace ss
