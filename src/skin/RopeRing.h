#pragma once
#include <span>

#include "platform/math/Vector.h"

namespace ss {

// One ring of tube vertices: element k of the three lists together is vertex k. The
// lists are slices of the build's assembly lists (rings lie back to back there, which is
// the concatenation the mesh needs), so building a ring writes its vertices in place.
struct RopeRing {
  std::span<Vector3> points;
  std::span<Vector2> coords;
  std::span<Vector3> normals;

  int size() const { return static_cast<int>(points.size()); }
};

}  // namespace ss
