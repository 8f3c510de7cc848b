#include "platform/render/Light.h"

namespace ss {

Light::~Light() { RenderRegistry<Light>::Remove(this); }

Light* Light::main() {
  const auto& lights = RenderRegistry<Light>::items();
  return lights.empty() ? nullptr : lights.front();
}

Vector3 Light::direction() const { return transform().forward(); }

}  // namespace ss
