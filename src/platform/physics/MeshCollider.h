#pragma once
// A collider made of a mesh's triangles, answering ray casts only (it never takes part
// in trigger contacts). Without a mesh of its own it follows the mesh its object's
// MeshFilter shows at the moment of each cast, so a surface rebuilt every few frames (a
// cream skin) is always hit where it is drawn. Both faces of a triangle are solid.
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace ss {

class MeshCollider : public Collider {
  SS_COMPONENT(MeshCollider)
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider& other) : Collider(other), sharedMesh(other.sharedMesh) {}

  // The mesh to collide with; empty means the object's MeshFilter mesh, read at each cast.
  MeshPtr sharedMesh;

  ColliderShape shape() const override { return ColliderShape::Mesh; }
  // The mesh a cast would test now (null when there is none).
  const Mesh* CurrentMesh() const;
  // Distance along the unit direction `dir` to the first triangle crossed, or a negative
  // value for a miss; `normal` faces the ray's origin.
  float RayDistance(Vector3 origin, Vector3 dir, Vector3& normal) const;

 private:
  // The mesh's triangles, expanded once per mesh version.
  void Refresh(const Mesh& mesh) const;
  mutable std::uint64_t cachedId_ = 0, cachedVersion_ = 0;
  mutable std::vector<std::uint32_t> triangles_;
  mutable Vector3 boundsMin_, boundsMax_;
};

}  // namespace ss
