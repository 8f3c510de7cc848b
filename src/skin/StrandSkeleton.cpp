/*
 * Thins positions into points that each lie at least the resolution from the one kept before,
 * either from scratch or from a changed position on. Both public calls end in Scan, which appends
 * to _cleanedRope and sources_ in step, so index k in both describes the same point.
 */
#include "skin/StrandSkeleton.h"

#include <algorithm>

namespace ss {

const std::vector<Vector3>& StrandSkeleton::CleanStrand(std::span<const Vector3> transforms,
                                                        float longitudinalResolution) {
  _cleanedRope.clear();
  sources_.clear();
  if (transforms.empty()) return _cleanedRope;
  _cleanedRope.push_back(transforms[0]);
  sources_.push_back(0);
  Scan(transforms, longitudinalResolution, 1);
  return _cleanedRope;
}

std::size_t StrandSkeleton::CleanStrandFrom(std::span<const Vector3> transforms, float longitudinalResolution,
                                            std::size_t from) {
  if (from == 0 || _cleanedRope.empty() || transforms.empty()) {
    CleanStrand(transforms, longitudinalResolution);
    return 0;
  }
  from = std::min(from, transforms.size());
  // Point 0 comes from position 0 < from, so at least one point stays.
  const auto kept = static_cast<std::size_t>(
      std::lower_bound(sources_.begin(), sources_.end(), static_cast<std::uint32_t>(from)) - sources_.begin());
  // sources_ ascends, so the binary search finds the cut: with sources_ {0, 3, 5} and from = 4,
  // two points stay and Scan resumes at position 4.
  _cleanedRope.resize(kept);
  sources_.resize(kept);
  Scan(transforms, longitudinalResolution, from);
  return kept;
}

// Reads back(), so _cleanedRope must not be empty. A resolution of 0 keeps duplicates too.
void StrandSkeleton::Scan(std::span<const Vector3> transforms, float longitudinalResolution, std::size_t from) {
  const float minSqr = longitudinalResolution * longitudinalResolution;
  Vector3 last = _cleanedRope.back();
  for (std::size_t i = from; i < transforms.size(); ++i) {
    Vector3 p = transforms[i];
    if ((p - last).sqrMagnitude() >= minSqr) {
      _cleanedRope.push_back(p);
      sources_.push_back(static_cast<std::uint32_t>(i));
      last = p;
    }
  }
}

}  // namespace ss
