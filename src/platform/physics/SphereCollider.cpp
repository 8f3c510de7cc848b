/*
 * Places the sphere in the world, using absolute scales so that a mirrored object keeps a positive
 * scale factor.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace ss {

WorldSphere SphereCollider::worldSphere() const {
  const Transform& t = transform();
  Vector3 s = t.lossyScale();
  float scale = std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
  return {t.TransformPoint(center), radius * scale};
}

}  // namespace ss
