/*
 * Checks how a material's values relate to the properties its shader declares, from lookup and
 * undeclared writes through copying and shader changes to the packed uniform block. Materials are
 * handled through shared pointers, so the tests repeatedly check that a change to one does not
 * leak into another. The last test also creates an Engine, because it attaches renderers to game
 * objects.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ss {
namespace {

TEST(MaterialTest, HasPropertyFollowsTheShadersDeclarations) {
  struct Case {
    const char* shader;
    const char* property;
    bool has;
  };
  // Names are matched with their case: Cream declares _Color1 but not _color1.
  const Case cases[] = {
      {"Cream", "_Color1", true},     {"Cream", "_Color2", true},  {"Cream", "_Color", true},
      {"Standard", "_Color", true},   {"Standard", "_Color1", false}, {"Unlit", "_Color2", false},
      {"Unlit", "_MainTex", true},    {"Standard", "_Glossiness", true}, {"Cream", "_color1", false},
  };
  for (const Case& c : cases) {
    auto m = Material::Create(c.shader);
    EXPECT_EQ(m->HasProperty(c.property), c.has) << c.shader << " " << c.property;
  }
}

TEST(MaterialTest, SettingAnUndeclaredColourDoesNotAddTheProperty) {
  auto m = Material::Create("Standard");
  m->SetColor("_Color1", Color::red());
  EXPECT_FALSE(m->HasProperty("_Color1"));
  // The value is stored and can be read back, although the shader does not declare it.
  EXPECT_EQ(m->GetColor("_Color1"), Color::red());
}

TEST(MaterialTest, CopyTakesTheValuesAndThenGoesItsOwnWay) {
  auto flavour = Material::Create("Cream");
  flavour->SetColor("_Color1", Color::Hex("FF9EB5"));
  flavour->SetColor("_Color2", Color::Hex("8D5A3B"));
  // The copy constructor gives the copy its own id and its own values.
  auto strand = std::make_shared<Material>(*flavour);
  EXPECT_EQ(strand->GetColor("_Color1").ToHex(), "FF9EB5FF");
  EXPECT_NE(strand->id(), flavour->id());
  strand->SetColor("_Color1", Color::Hex("B5D99C"));
  EXPECT_EQ(flavour->GetColor("_Color1").ToHex(), "FF9EB5FF");
}

TEST(MaterialTest, ShaderChangeKeepsSharedValuesAndTakesNewDefaults) {
  auto m = Material::Create("Standard");
  m->SetColor(Color::blue());
  m->SetShader(Shader::Find("Cream"));
  EXPECT_EQ(m->color(), Color::blue());
  EXPECT_TRUE(m->HasProperty("_Color2"));
  // Standard does not declare _Color2, so there is no earlier value to carry over and the default
  // of Cream applies.
  EXPECT_EQ(m->GetColor("_Color2"), Color::white());
}

TEST(MaterialTest, UnknownShaderFallsBackToStandard) {
  auto m = Material::Create("NoSuchShader");
  EXPECT_EQ(m->shader()->name(), "Standard");
}

TEST(MaterialTest, UniformBlockPlacesEachPropertyInItsSlot) {
  auto m = Material::Create("Cream");
  m->SetColor("_Color1", Color(0.1f, 0.2f, 0.3f, 0.4f));
  m->SetColor("_Color2", Color(0.5f, 0.6f, 0.7f, 0.8f));
  m->SetFloat("_Twist", 2.5f);
  m->mainTextureScale = {3, 4};
  float block[kMaterialBlockFloats];
  // Each colour takes four floats: _Color1 fills elements 4 to 7 and _Color2 fills 8 to 11, so
  // element 11 is the second alpha.
  m->FillUniforms(block);
  EXPECT_FLOAT_EQ(block[4], 0.1f);   // u_color1.r
  EXPECT_FLOAT_EQ(block[11], 0.8f);  // u_color2.a
  EXPECT_FLOAT_EQ(block[17], 2.5f);  // u_params.y
  EXPECT_FLOAT_EQ(block[24], 3.0f);  // u_texST.x
  EXPECT_FLOAT_EQ(block[25], 4.0f);
}

TEST(MaterialTest, RendererMaterialIsAPrivateCopyOfTheSharedOne) {
  Engine engine;
  auto shared = Material::Create("Standard");
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first call to material() replaces a's shared material with a copy. That is why b and the
  // original stay white, and why a's sharedMaterial() returns the copy afterwards.
  a->material()->SetColor(Color::red());
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::white());
  EXPECT_EQ(a->material(), a->sharedMaterial());  // copied once, then kept
  EXPECT_EQ(a->material()->color(), Color::red());
}

}  // namespace
}  // namespace ss
