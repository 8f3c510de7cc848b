#include "content/GameWorld.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/GameLook.h"
#include "platform/math/Mathf.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace ss::gameworld {
namespace {

// Sky to cream, top to bottom, on a 2 × 64 strip; its row 0 is sampled at the quad's bottom.
TexturePtr SkyGradient() {
  auto t = std::make_shared<Texture2D>(2, 64);
  for (int y = 0; y < 64; ++y) {
    float k = static_cast<float>(y) / 63.0f;
    k = k * k * (3 - 2 * k);  // eased, so neither end looks banded
    for (int x = 0; x < 2; ++x) t->SetPixel(x, y, Color::Lerp(look::kCream, look::kSky, k));
  }
  return t;
}

// A soft round shadow, dark in the middle and fading to nothing.
TexturePtr ContactShadow() {
  auto t = std::make_shared<Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (static_cast<float>(x) - 31.5f) / 31.5f, dy = (static_cast<float>(y) - 31.5f) / 31.5f;
      const float fade = 1.0f - Mathf::Clamp01(std::sqrt(dx * dx + dy * dy));
      t->SetPixel(x, y, Color(0.36f, 0.3f, 0.42f, 0.45f * fade * fade));
    }
  return t;
}

}  // namespace

GameObject* Model(const std::string& name, MeshPtr mesh, Color color, GameObject* parent, ShaderKind shader) {
  auto* obj = GameObject::Create(name, parent);
  obj->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto mat = std::make_shared<Material>(Shader::Get(shader));
  mat->SetColor(color);
  obj->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  return obj;
}

void BuildKeyLight() {
  RenderSettings& settings = RenderSettings::Get();
  settings.ambientLight = Color::Hex("737B94");
  settings.fog = false;
  auto* light = GameObject::Create("keyLight")->AddComponent<Light>();
  light->color = Color::Hex("FFF2DE");
  light->intensity = 0.8f;
  light->transform().SetEulerAngles({42, 35, 0});
}

GameObject* BuildSkyQuad(const std::string& name, const Transform& eye, float fieldOfView, float distance) {
  const float height = 2.4f * distance * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  auto* sky = Model(name, Primitives::Quad(height * 2.5f, height), Color::white(), nullptr, ShaderKind::Unlit);
  sky->transform().SetPosition(eye.position() + eye.forward() * distance);
  sky->transform().SetRotation(eye.rotation());
  auto* mat = sky->GetComponent<MeshRenderer>()->sharedMaterial().get();
  mat->SetMainTexture(SkyGradient());
  // Texel centres only, so the repeating sampler never blends the top into the bottom.
  mat->mainTextureScale = {1, 62.0f / 64.0f};
  mat->mainTextureOffset = {0, 1.0f / 64.0f};
  return sky;
}

void BuildConeStand(GameObject* parent) {
  const std::vector<Vector2> stand = {{0.0f, 0.0f}, {2.3f, 0.0f},  {2.3f, 0.35f}, {2.3f, 0.35f},
                                      {0.6f, 0.6f}, {0.55f, 1.2f}, {1.45f, 2.4f}, {1.6f, 2.7f},
                                      {1.6f, 2.7f}, {1.25f, 2.7f}, {0.0f, 2.0f}};
  auto* holder = Model("holder", Primitives::Lathe(stand, 40, "holder"), look::kAwning, parent);
  holder->transform().SetPosition({0, -look::kConeDepth, 0});
  // Without shadows from the renderer, a blended patch on the counter grounds the stand;
  // it falls a little right and back, away from the key light.
  auto* shadow = Model("shadow", Primitives::Quad(8.5f, 6.0f), Color::white(), parent, ShaderKind::Unlit);
  shadow->transform().SetPosition({0.7f, -look::kConeDepth + 0.02f, 0.6f});
  shadow->transform().SetEulerAngles({90, 0, 0});
  auto* shade = shadow->GetComponent<MeshRenderer>()->sharedMaterial().get();
  shade->SetMainTexture(ContactShadow());
  shade->renderQueue = kRenderQueueTransparent;
}

}  // namespace ss::gameworld
