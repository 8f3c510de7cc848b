#include "skin/StrandSkeleton.h"

namespace ss {

const std::vector<Vector3>& StrandSkeleton::CleanStrand(std::span<const Vector3> transforms,
                                                        float longitudinalResolution) {
  _cleanedRope.clear();
  if (transforms.empty()) return _cleanedRope;
  const float minSqr = longitudinalResolution * longitudinalResolution;
  Vector3 last = transforms[0];
  _cleanedRope.push_back(last);
  for (std::size_t i = 1; i < transforms.size(); ++i) {
    Vector3 p = transforms[i];
    if ((p - last).sqrMagnitude() >= minSqr) {
      _cleanedRope.push_back(p);
      last = p;
    }
  }
  return _cleanedRope;
}

}  // namespace ss
