#pragma once
// The built-in shaders and the properties each one declares. A material's property
// lookups (HasProperty, GetColor) follow its shader's declarations, so "does this
// material have _Color1" tells a cream material from a plain one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace ss {

enum class ShaderKind { Standard, Unlit, Cream };
inline constexpr int kShaderKindCount = 3;

enum class ShaderPropertyType { Color, Float, Texture };

// Where a property lands in the material uniform block (see ShaderSources.cpp).
enum class MaterialSlot {
  Color0,  // u_color
  Color1,  // u_color1
  Color2,  // u_color2
  Color3,  // u_color3
  Param0,  // u_params.x ... u_params2.w
  Param1,
  Param2,
  Param3,
  Param4,
  Param5,
  Param6,
  Param7,
  MainTexture,
};
// Floats in the material block: four colours, two vec4 of parameters, the texture's
// scale and offset.
inline constexpr int kMaterialBlockFloats = 4 * 4 + 8 + 4;

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Color;
  MaterialSlot slot = MaterialSlot::Color0;
  Color defaultColor = Color::white();
  float defaultFloat = 0;
};

class Shader {
 public:
  // "Standard" (lit colour), "Unlit", "Cream" (two-colour soft serve); null otherwise.
  static std::shared_ptr<Shader> Find(std::string_view name);
  static std::shared_ptr<Shader> Get(ShaderKind kind);

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  // Index into properties(), or -1.
  int PropertyIndex(std::string_view property) const;
  bool HasProperty(std::string_view property) const { return PropertyIndex(property) >= 0; }

  Shader(std::string name, ShaderKind kind, std::vector<ShaderProperty> properties);

 private:
  std::string name_;
  ShaderKind kind_;
  std::vector<ShaderProperty> properties_;
};

using ShaderPtr = std::shared_ptr<Shader>;

// GLSL ES 3.00 sources of the built-in programs.
struct ShaderSource {
  const char* vertex;
  const char* fragment;
};
ShaderSource MeshShaderSource(ShaderKind kind);
ShaderSource UiShaderSource();
// Camera-facing quads of world effects (platform/render/WorldQuads.h).
ShaderSource QuadShaderSource();

}  // namespace ss
