#pragma once
// A shader plus values for its properties: named colours ("_Color", "_Color1",
// "_Color2", ...), floats and an optional main texture. Copying a material copies its
// values (a strand's material starts as a copy of the flavour template).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/GfxTypes.h"
#include "platform/math/Vector.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace ss {

// Queues below 2500 draw opaque and front to back; from 2500 on they blend, back to front.
inline constexpr int kRenderQueueGeometry = 2000;
inline constexpr int kRenderQueueTransparent = 3000;

class Material {
 public:
  explicit Material(ShaderPtr shader = Shader::Get(ShaderKind::Standard));
  // By shader name; the standard shader (with an error log) when the name is unknown.
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  Material(const Material& other);
  Material& operator=(const Material& other);

  std::string name;

  const ShaderPtr& shader() const { return shader_; }
  // Keeps the values of properties both shaders declare.
  void SetShader(ShaderPtr shader);

  // Follows the shader's declarations.
  bool HasProperty(std::string_view property) const { return shader_->HasProperty(property); }
  // A property the shader does not declare is still stored (and read back), but the
  // shader does not use it.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }

  const TexturePtr& mainTexture() const { return mainTexture_; }
  void SetMainTexture(TexturePtr texture) { mainTexture_ = std::move(texture); }
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};

  // 0 = the shader's default queue (geometry).
  int renderQueue = 0;
  int effectiveRenderQueue() const { return renderQueue > 0 ? renderQueue : kRenderQueueGeometry; }
  bool transparent() const { return effectiveRenderQueue() >= 2500; }
  CullMode cull = CullMode::Back;
  // Alpha blending for transparent queues unless set otherwise.
  BlendMode blend = BlendMode::Alpha;

  // Never reused; draws sort by it to keep one material's draws together.
  std::uint64_t id() const { return id_; }

  // The material uniform block the built-in shaders read (kMaterialBlockFloats floats).
  void FillUniforms(float* out) const;

 private:
  struct Value {
    std::string name;
    Color color;
    float number = 0;
    bool isFloat = false;
  };
  Value* FindValue(std::string_view property);
  const Value* FindValue(std::string_view property) const;
  void ResetValues(const ShaderPtr& shader, const std::vector<Value>& keep);

  ShaderPtr shader_;
  // The shader's properties first, in declaration order, then any extra ones set.
  std::vector<Value> values_;
  TexturePtr mainTexture_;
  std::uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ss
