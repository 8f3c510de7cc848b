#pragma once
// Holds the mesh an object shows; its MeshRenderer draws it.
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace ss {

class MeshFilter final : public Component {
  SS_COMPONENT(MeshFilter)

 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter&) = default;

  const MeshPtr& sharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
  // The shown mesh; an empty one is made on first access when there is none, so
  // builders can refill it in place.
  const MeshPtr& mesh() {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    return mesh_;
  }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

 private:
  MeshPtr mesh_;
};

}  // namespace ss
