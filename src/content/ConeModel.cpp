#include "content/ConeModel.h"

#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ss {

TexturePtr WaffleTexture(Color wafer, Color ridge) {
  auto t = std::make_shared<Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int a = (x + y) % 16, b = (x - y + 64) % 16;
      t->SetPixel(x, y, a < 2 || b < 2 ? ridge : wafer);
    }
  return t;
}

namespace {

GameObject* Piece(const char* name, MeshPtr mesh, MaterialPtr material, GameObject* parent) {
  auto* obj = GameObject::Create(name, parent);
  obj->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  obj->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return obj;
}

}  // namespace

GameObject* BuildWaferCone(const char* name, const WaferConeStyle& style, GameObject* parent) {
  auto* cone = GameObject::Create(name, parent);
  const float r = style.rimRadius, depth = style.depth;
  const float lip = 0.11f * r;  // thickness of the rolled rim's tube

  // The wall: u runs around, v from the tip to the rim, so the ridges close in towards
  // the tip the way a rolled waffle's do. The scale keeps the cells near square at the rim.
  auto wafer = std::make_shared<Material>(Shader::Get(ShaderKind::Standard));
  wafer->SetMainTexture(WaffleTexture(style.wafer, style.ridge));
  wafer->mainTextureScale = {6, 3};
  wafer->SetFloat("_Specular", 0.05f);
  Piece("wall", Primitives::Lathe({{0.02f, -depth}, {r * 0.5f, -depth * 0.5f}, {r, -lip * 0.5f}}, 48, "coneWall"),
        wafer, cone);

  // The well under the cream: an inner wall walked downwards, a little darker for being
  // in the cone's own shade.
  auto well = std::make_shared<Material>(*wafer);
  well->SetColor(Color(0.8f, 0.78f, 0.76f));
  std::vector<Vector2> inner = {{r - lip, 0.0f}, {r * 0.45f, -depth * 0.22f}, {0.02f, -depth * 0.4f}};
  Piece("well", Primitives::Lathe(inner, 48, "coneWell"), well, cone);

  // The rolled rim: a tube around the top edge, begun and ended on its hidden inner side.
  std::vector<Vector2> tube;
  const int steps = 14;
  for (int i = 0; i <= steps; ++i) {
    float a = Mathf::PI + 2 * Mathf::PI * static_cast<float>(i) / steps;
    tube.push_back({r - lip * 0.3f + lip * std::cos(a), lip * 0.35f + lip * std::sin(a)});
  }
  auto rim = std::make_shared<Material>(Shader::Get(ShaderKind::Standard));
  rim->SetColor(style.rim);
  rim->SetFloat("_Specular", 0.08f);
  Piece("rim", Primitives::Lathe(tube, 48, "coneRim"), rim, cone);
  return cone;
}

}  // namespace ss
