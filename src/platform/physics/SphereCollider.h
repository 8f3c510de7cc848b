#pragma once
#include "platform/physics/Collider.h"

namespace ss {

// A sphere around `center` (local space). The world radius follows the largest axis of
// the object's world scale, so a sphere stays a sphere under uneven scaling.
class SphereCollider : public Collider {
  SS_COMPONENT(SphereCollider)
 public:
  Vector3 center;
  float radius = 0.5f;

  ColliderShape shape() const override { return ColliderShape::Sphere; }
  WorldSphere worldSphere() const override;
};

}  // namespace ss
