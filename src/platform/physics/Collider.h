#pragma once
// Base of every collider. Colliders only detect: there is no collision response, so a
// contact matters only when one side is a trigger (reported through OnTriggerEnter) or
// when a ray is cast. A collider takes part while it is enabled on an active object.
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace ss {

// Mesh colliders answer ray casts only (see MeshCollider).
enum class ColliderShape { Sphere, Box, Mesh };

// A collider's shape placed in the world for this frame's queries.
struct WorldSphere {
  Vector3 center;
  float radius = 0;
};

struct WorldBox {
  Vector3 center;
  Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // unit axes of the box
  Vector3 halfExtents;
};

class Collider : public Component {
 public:
  // Triggers report contacts instead of being solid; a contact between two solid
  // colliders is not reported (nothing here resolves collisions).
  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;
  // Only the accessor matching shape() is meaningful.
  virtual WorldSphere worldSphere() const { return {}; }
  virtual WorldBox worldBox() const { return {}; }

 protected:
  Collider() = default;
  Collider(const Collider&) = default;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ss
