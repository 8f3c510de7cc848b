#pragma once
// The strand every skin benchmark pours; bench/peer/tube.mjs and plain-tube.mjs build the
// same points, so the peers' figures compare like with like.
#include <cmath>
#include <vector>

#include "platform/math/Vector.h"

namespace ss::bench {

// The poured spiral: a turn of radius 1.2 rising one strand thickness per revolution,
// particles 0.06 apart (just over the default 0.05 resolution, so every one is kept).
inline std::vector<Vector3> PouredSpiral(int count) {
  std::vector<Vector3> out;
  out.reserve(static_cast<std::size_t>(count));
  const double radius = 1.2, step = 0.06 / radius, rise = 0.15 / (2 * 3.141592653589793);
  for (int i = 0; i < count; ++i) {
    double a = i * step;
    out.push_back({static_cast<float>(radius * std::cos(a)), static_cast<float>(rise * a),
                   static_cast<float>(radius * std::sin(a))});
  }
  return out;
}

}  // namespace ss::bench
