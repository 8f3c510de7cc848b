#pragma once
#include <cstdint>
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

  // The same result when the positions before `from` are those of the last clean (with
  // the same resolution): whether a position is kept depends only on the positions before
  // it, so the points taken from before `from` stay and the scan resumes there. Returns
  // the index of the first skeleton point that may differ from the last clean's.
  std::size_t CleanStrandFrom(std::span<const Vector3> transforms, float longitudinalResolution, std::size_t from);

  const std::vector<Vector3>& cleanedRope() const { return _cleanedRope; }

 private:
  void Scan(std::span<const Vector3> transforms, float longitudinalResolution, std::size_t from);

  std::vector<Vector3> _cleanedRope;
  // The position each skeleton point was taken from.
  std::vector<std::uint32_t> sources_;
};

}  // namespace ss
