#pragma once
#include "platform/physics/Collider.h"

namespace ss {

// An oriented box of `size` around `center` (local space), turned and scaled with its object.
class BoxCollider : public Collider {
  SS_COMPONENT(BoxCollider)
 public:
  Vector3 center;
  Vector3 size = Vector3::one();

  ColliderShape shape() const override { return ColliderShape::Box; }
  WorldBox worldBox() const override;
};

}  // namespace ss
