#pragma once
// Draws the mesh of the object's MeshFilter, sub-mesh i with material i (the last
// material serves the sub-meshes beyond the list).
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"

namespace ss {

class MeshFilter;

class MeshRenderer final : public Component {
  SS_COMPONENT(MeshRenderer)

 public:
  MeshRenderer() = default;
  // A copy shares the original's materials, as copies of templates do.
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;

  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void SetSharedMaterial(MaterialPtr material);
  // This renderer's own material: the shared one is copied on first access so that
  // recolouring one object leaves the template and its other copies alone.
  MaterialPtr material();
  void SetMaterial(MaterialPtr material) { SetSharedMaterial(std::move(material)); }

  // The MeshFilter on the same object, or null.
  MeshFilter* filter() const;

 protected:
  void OnEnable() override;
  void OnDisable() override { registrySlot_.Leave(); }

 private:
  friend class RenderRegistry<MeshRenderer>;
  std::vector<MaterialPtr> materials_;
  bool ownsFirstMaterial_ = false;
  RegistrySlot registrySlot_;
};

}  // namespace ss
