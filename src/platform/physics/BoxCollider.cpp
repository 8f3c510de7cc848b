#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace ss {

WorldBox BoxCollider::worldBox() const {
  const Transform& t = transform();
  WorldBox b;
  b.center = t.TransformPoint(center);
  // The matrix columns carry rotation and scale together; splitting them keeps unit axes
  // for the separating-axis tests and puts the scale into the extents.
  Vector3 local[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  float half[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
  for (int i = 0; i < 3; ++i) {
    Vector3 v = t.TransformVector(local[i]);
    float len = v.magnitude();
    b.axis[i] = len > 0 ? v / len : local[i];
    b.halfExtents[i] = std::fabs(half[i]) * len;
  }
  return b;
}

}  // namespace ss
