/*
 * Keeps a material's values in one list whose front mirrors the shader's property list, index for
 * index, with extra names behind it. Construction and shader changes rebuild that list through
 * ResetValues, the setters change entries in place or append, and FillUniforms relies on the
 * resulting order to pair values with slots by index alone. Inserting, sorting or erasing entries
 * elsewhere would send values to the wrong slots.
 */
#include "platform/render/Material.h"

#include <atomic>

#include "platform/log/Log.h"

namespace ss {

namespace {
// Atomic, so materials made on different threads still get distinct ids; the first is 1.
std::uint64_t NextMaterialId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Material::Material(ShaderPtr shader) : shader_(shader ? std::move(shader) : Shader::Get(ShaderKind::Standard)), id_(NextMaterialId()) {
  ResetValues(shader_, {});
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  ShaderPtr shader = Shader::Find(shaderName);
  if (!shader) {
    Log::Error("material: no shader named '" + std::string(shaderName) +
               "'; using Standard (built-in shaders: Standard, Unlit, Cream)");
  }
  // A null shader is fine here: the constructor replaces it with Standard.
  return std::make_shared<Material>(shader);
}

// The copy takes a fresh id, so draws sorted by id treat it as a separate material.
Material::Material(const Material& other)
    : name(other.name),
      mainTextureScale(other.mainTextureScale),
      mainTextureOffset(other.mainTextureOffset),
      renderQueue(other.renderQueue),
      cull(other.cull),
      blend(other.blend),
      shader_(other.shader_),
      values_(other.values_),
      mainTexture_(other.mainTexture_),
      id_(NextMaterialId()) {}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  name = other.name;
  mainTextureScale = other.mainTextureScale;
  mainTextureOffset = other.mainTextureOffset;
  renderQueue = other.renderQueue;
  cull = other.cull;
  blend = other.blend;
  shader_ = other.shader_;
  values_ = other.values_;
  mainTexture_ = other.mainTexture_;
  return *this;  // keeps its own id
}

// Lays down the shader's defaults first, then overlays `keep`, which must not alias values_
// because that is cleared at the start.
void Material::ResetValues(const ShaderPtr& shader, const std::vector<Value>& keep) {
  values_.clear();
  for (const ShaderProperty& p : shader->properties()) {
    if (p.type == ShaderPropertyType::Texture) {
      // Texture properties take an entry too, purely to keep the indexes aligned with the shader's
      // list.
      values_.push_back({p.name, {}, 0, false});
      continue;
    }
    values_.push_back({p.name, p.defaultColor, p.defaultFloat, p.type == ShaderPropertyType::Float});
  }
  for (const Value& v : keep) {
    if (Value* mine = FindValue(v.name)) {
      // A name that changed type between shaders falls back to the new default.
      if (mine->isFloat == v.isFloat) *mine = v;
    } else {
      // Values the new shader lacks survive as extras, so switching back to the old shader finds
      // them again.
      values_.push_back(v);
    }
  }
}

void Material::SetShader(ShaderPtr shader) {
  if (!shader || shader == shader_) return;
  std::vector<Value> keep = std::move(values_);
  shader_ = std::move(shader);
  ResetValues(shader_, keep);
}

Material::Value* Material::FindValue(std::string_view property) {
  for (Value& v : values_)
    if (v.name == property) return &v;
  return nullptr;
}

const Material::Value* Material::FindValue(std::string_view property) const {
  return const_cast<Material*>(this)->FindValue(property);
}

Color Material::GetColor(std::string_view property) const {
  const Value* v = FindValue(property);
  return v && !v->isFloat ? v->color : Color::clear();
}

// Writing a colour to a float entry retypes it in place; GetFloat then returns 0 for that name.
void Material::SetColor(std::string_view property, Color value) {
  if (Value* v = FindValue(property)) {
    v->color = value;
    v->isFloat = false;
    return;
  }
  values_.push_back({std::string(property), value, 0, false});
}

float Material::GetFloat(std::string_view property) const {
  const Value* v = FindValue(property);
  return v && v->isFloat ? v->number : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
  if (Value* v = FindValue(property)) {
    v->number = value;
    v->isFloat = true;
    return;
  }
  values_.push_back({std::string(property), {}, value, true});
}

// `out` must have room for kMaterialBlockFloats floats. Colours start at 0, parameters at 16, and
// texture scale and offset fill 24 to 27.
void Material::FillUniforms(float* out) const {
  for (int i = 0; i < kMaterialBlockFloats; ++i) out[i] = 0;
  // Colour slots the shader leaves undeclared read as opaque white.
  for (int c = 0; c < 4; ++c) out[c * 4 + 0] = out[c * 4 + 1] = out[c * 4 + 2] = out[c * 4 + 3] = 1;
  const auto& props = shader_->properties();
  for (std::size_t i = 0; i < props.size(); ++i) {
    const ShaderProperty& p = props[i];
    const Value& v = values_[i];  // the shader's properties come first, in order
    int slot = static_cast<int>(p.slot);
    if (p.slot <= MaterialSlot::Color3) {
      // Slot value 2, for example, fills floats 8 to 11.
      float* c = out + slot * 4;
      c[0] = v.color.r, c[1] = v.color.g, c[2] = v.color.b, c[3] = v.color.a;
    } else if (p.slot <= MaterialSlot::Param7) {
      // The slot two past Param0 lands in float 18.
      out[16 + slot - static_cast<int>(MaterialSlot::Param0)] = v.number;
    }
  }
  out[24] = mainTextureScale.x;
  out[25] = mainTextureScale.y;
  out[26] = mainTextureOffset.x;
  out[27] = mainTextureOffset.y;
}

}  // namespace ss
