#pragma once
#include <span>
#include <vector>

#include "platform/math/Vector.h"

namespace ss {

// Stage 1 of the skin build: thins the particle positions of a strand into the skeleton
// the rope is laid over. Particles settle closer together than a ring is worth, so only
// points at least `longitudinalResolution` apart are kept.
class StrandSkeleton {
 public:
  // Keeps the first position and every later one whose distance to the last kept point is
  // not below the resolution (exactly the resolution away is kept). Refills and returns
  // the skeleton list.
  const std::vector<Vector3>& CleanStrand(std::span<const Vector3> transforms, float longitudinalResolution);

  const std::vector<Vector3>& cleanedRope() const { return _cleanedRope; }

 private:
  std::vector<Vector3> _cleanedRope;
};

}  // namespace ss
