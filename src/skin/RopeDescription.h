#pragma once
#include <cstdint>
#include <vector>

#include "skin/RopeRingDescription.h"

namespace ss {

// The rope laid over one skeleton: one ring description per skeleton point, plus a
// cap clone at each capped end.
struct RopeDescription {
  RopeDescription() = default;
  // Entries link to each other by address, so a copy would link into the original.
  RopeDescription(const RopeDescription&) = delete;
  RopeDescription& operator=(const RopeDescription&) = delete;
  RopeDescription(RopeDescription&&) = default;
  RopeDescription& operator=(RopeDescription&&) = default;

  std::vector<RopeRingDescription> RingDescriptions;
  // Entries before the cap clones were added.
  std::int32_t RingDescriptionsTotal = 0;
  float RopeLength = 0;
};

}  // namespace ss
