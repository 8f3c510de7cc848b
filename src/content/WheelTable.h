#pragma once
// The lucky-draw wheel's designer table (config/wheel.json): the sectors in rising
// threshold order with their pointer angles, prize and colour, and the gem amounts by
// prize type. The wheel's art is drawn from it: each sector's slice runs between the
// middles of the gaps to its neighbours' angle ranges.
#include <vector>

#include "meta/LuckyDrawSettings.h"
#include "platform/math/Color.h"

namespace ss {

struct WheelSector {
  LuckyDrawSettings settings;
  Color color;
};

struct WheelTable {
  std::vector<WheelSector> sectors;
  std::vector<int> rewardCount;  // by LuckyDrawRewardType, kLuckyDrawRewardTypes of them

  // Where each sector's slice starts and ends on the wheel, in pointer degrees (the end
  // may pass 360 for the slice that wraps round the top).
  struct Slice {
    float from, to;
  };
  std::vector<Slice> Slices() const;

  // The table used when config/wheel.json is absent (the shipped one's values).
  static WheelTable BuiltIn();
};

}  // namespace ss
