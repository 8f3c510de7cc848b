#pragma once
// The scene's one directional light. It shines along its transform's +z; with several
// lights active the first one enabled is used.
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/RenderRegistry.h"

namespace ss {

class Light final : public Component {
  SS_COMPONENT(Light)

 public:
  Color color{1.0f, 0.96f, 0.9f, 1};
  float intensity = 1.0f;

  // The light that shades the current engine's scene, or null (then only ambient light
  // shows).
  static Light* main();
  // World direction the light travels.
  Vector3 direction() const;

  Light() = default;
  Light(const Light& other) : Component(other), color(other.color), intensity(other.intensity) {}
  ~Light() override;

 protected:
  void OnEnable() override;
  void OnDisable() override { registrySlot_.Leave(); }

 private:
  friend class RenderRegistry<Light>;
  RegistrySlot registrySlot_;
};

}  // namespace ss
