/*
 * Ties a renderer's materials to its time in the render registry: it joins when enabled and leaves
 * when disabled or destroyed. The ownership flag covers just the first material, and both shared
 * setters reset it, so the next material() call copies whatever was set.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/RenderModule.h"

namespace ss {

MeshRenderer::MeshRenderer(const MeshRenderer& other) : Component(other), materials_(other.materials_) {}

MeshRenderer::~MeshRenderer() { registrySlot_.Leave(); }

void MeshRenderer::OnEnable() { RenderModule::Of(gameObject()->engine()).renderers().Add(this); }

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  ownsFirstMaterial_ = false;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
  ownsFirstMaterial_ = false;
}

MaterialPtr MeshRenderer::material() {
  if (materials_.empty()) return nullptr;
  // Later calls return this same copy, and sharedMaterial() returns it from now on too.
  if (!ownsFirstMaterial_) {
    materials_.front() = std::make_shared<Material>(*materials_.front());
    ownsFirstMaterial_ = true;
  }
  return materials_.front();
}

MeshFilter* MeshRenderer::filter() const { return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr; }

}  // namespace ss
