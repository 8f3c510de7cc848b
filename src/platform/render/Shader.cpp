/*
 * Builds the table of built-in shaders once, on first use, and answers lookups in it by kind or by
 * name. Callers share the same Shader objects. Each property ties a name to the uniform slot its
 * value goes to and to a default, so a slot chosen here must match the component that the shader's
 * GLSL reads.
 */
#include "platform/render/Shader.h"

namespace ss {

Shader::Shader(std::string name, ShaderKind kind, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), kind_(kind), properties_(std::move(properties)) {}

// Linear search with an exact, case-sensitive match; if a name were declared twice, the first
// would win.
int Shader::PropertyIndex(std::string_view property) const {
  for (std::size_t i = 0; i < properties_.size(); ++i)
    if (properties_[i].name == property) return static_cast<int>(i);
  return -1;
}

namespace {

using T = ShaderPropertyType;
using S = MaterialSlot;

ShaderProperty ColorProperty(const char* name, S slot, Color value) { return {name, T::Color, slot, value, 0}; }
ShaderProperty FloatProperty(const char* name, S slot, float value) { return {name, T::Float, slot, {}, value}; }
ShaderProperty TextureProperty() { return {"_MainTex", T::Texture, S::MainTexture, {}, 0}; }

// Entries must stay in ShaderKind order, since Get uses the kind as an index: Cream is 2, the
// third entry. Slots are chosen per shader: _Specular is Param1 (u_params.y) in Standard but
// Param3 (u_params.w) in Cream. Standard's default gloss of 0.35 gives an exponent of 4 + 92 ×
// 0.35 = 36.2, and Cream's twist of 1.6 repeats the swirl every 1 / 1.6 = 0.625 units along the
// tube.
const std::vector<std::shared_ptr<Shader>>& Builtins() {
  static const std::vector<std::shared_ptr<Shader>> shaders = {
      std::make_shared<Shader>("Standard", ShaderKind::Standard,
                               std::vector<ShaderProperty>{
                                   ColorProperty("_Color", S::Color0, Color::white()),
                                   TextureProperty(),
                                   FloatProperty("_Glossiness", S::Param0, 0.35f),
                                   FloatProperty("_Specular", S::Param1, 0.18f),
                                   ColorProperty("_EmissionColor", S::Color3, Color::black()),
                               }),
      std::make_shared<Shader>("Unlit", ShaderKind::Unlit,
                               std::vector<ShaderProperty>{
                                   ColorProperty("_Color", S::Color0, Color::white()),
                                   TextureProperty(),
                               }),
      // Soft serve: two flavours swirled around the tube. The tint multiplies both.
      std::make_shared<Shader>("Cream", ShaderKind::Cream,
                               std::vector<ShaderProperty>{
                                   ColorProperty("_Color", S::Color0, Color::white()),
                                   ColorProperty("_Color1", S::Color1, Color::white()),
                                   ColorProperty("_Color2", S::Color2, Color::white()),
                                   ColorProperty("_RimColor", S::Color3, Color(1.0f, 0.97f, 0.92f, 1)),
                                   TextureProperty(),
                                   // Colour bands around the ring (each band is one pair).
                                   FloatProperty("_Bands", S::Param0, 1.0f),
                                   // Turns of the swirl per world unit along the tube.
                                   FloatProperty("_Twist", S::Param1, 1.6f),
                                   FloatProperty("_Rim", S::Param2, 0.45f),
                                   FloatProperty("_Specular", S::Param3, 0.22f),
                                   FloatProperty("_Glossiness", S::Param4, 0.45f),
                                   // Width of the soft edge between the two colours (0..0.5).
                                   FloatProperty("_Blend", S::Param5, 0.12f),
                               }),
  };
  return shaders;
}

}  // namespace

// The index is unchecked, so a new kind needs its table entry before anything asks for it.
std::shared_ptr<Shader> Shader::Get(ShaderKind kind) { return Builtins()[static_cast<std::size_t>(kind)]; }

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  for (const auto& s : Builtins())
    if (s->name() == name) return s;
  return nullptr;
}

}  // namespace ss
