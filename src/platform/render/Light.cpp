/*
 * Lists a light with its engine's render module from enable until disable or destruction, so the
 * registry holds no dead pointer.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderModule.h"

namespace ss {

Light::~Light() { registrySlot_.Leave(); }

void Light::OnEnable() { RenderModule::Of(gameObject()->engine()).lights().Add(this); }

Light* Light::main() {
  const RenderModule* scene = RenderModule::Find();
  return scene ? scene->mainLight() : nullptr;
}

Vector3 Light::direction() const { return transform().forward(); }

}  // namespace ss
