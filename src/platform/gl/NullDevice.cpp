#include "platform/gl/NullDevice.h"

#include <algorithm>
#include <cmath>

namespace ss {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

NullDevice::NullDevice() : buffers_(8192), textures_(4096), shaders_(64), pipelines_(512), targets_(256) {}

BufferHandle NullDevice::CreateBuffer(const BufferDesc& desc) {
  std::uint32_t id = buffers_.Allocate();
  if (id) {
    buffers_.Get(id)->capacity = desc.size;
    ++stats_.resourcesCreated;
  }
  return {id};
}

void NullDevice::UpdateBuffer(BufferHandle buffer, const void*, std::size_t size) {
  Buffer* b = buffers_.Get(buffer.id);
  if (!b || inPass_) {
    ++invalidCalls_;
    return;
  }
  b->capacity = std::max(b->capacity, size);
  ++stats_.bufferUploads;
}

void NullDevice::DestroyBuffer(BufferHandle buffer) { buffers_.Free(buffer.id); }

std::size_t NullDevice::BufferCapacity(BufferHandle buffer) const {
  const Buffer* b = buffers_.Get(buffer.id);
  return b ? b->capacity : 0;
}

TextureHandle NullDevice::CreateTexture(const TextureDesc& desc) {
  std::uint32_t id = textures_.Allocate();
  if (id) {
    *textures_.Get(id) = {desc.width, desc.height};
    ++stats_.resourcesCreated;
  }
  return {id};
}

void NullDevice::UpdateTexture(TextureHandle texture, const void*, int width, int height) {
  Texture* t = textures_.Get(texture.id);
  if (!t || inPass_) {
    ++invalidCalls_;
    return;
  }
  *t = {width, height};
  ++stats_.textureUploads;
}

void NullDevice::DestroyTexture(TextureHandle texture) { textures_.Free(texture.id); }

ShaderHandle NullDevice::CreateShader(const ShaderDesc& desc) {
  if (!desc.vertexSource || !desc.fragmentSource) return {};
  std::uint32_t id = shaders_.Allocate();
  if (id) ++stats_.resourcesCreated;
  return {id};
}

void NullDevice::DestroyShader(ShaderHandle shader) { shaders_.Free(shader.id); }

PipelineHandle NullDevice::CreatePipeline(const PipelineDesc& desc) {
  if (!shaders_.Get(desc.shader.id)) return {};
  std::uint32_t id = pipelines_.Allocate();
  if (id) pipelines_.Get(id)->indexType = desc.indexType;
  return {id};
}

void NullDevice::DestroyPipeline(PipelineHandle pipeline) { pipelines_.Free(pipeline.id); }

TargetHandle NullDevice::CreateTarget(const TargetDesc& desc) {
  if (desc.width <= 0 || desc.height <= 0) return {};
  std::uint32_t id = targets_.Allocate();
  if (!id) return {};
  Target* t = targets_.Get(id);
  t->width = desc.width;
  t->height = desc.height;
  t->color = CreateTexture({.width = desc.width, .height = desc.height});
  ++stats_.resourcesCreated;
  return {id};
}

void NullDevice::DestroyTarget(TargetHandle target) {
  if (Target* t = targets_.Get(target.id)) DestroyTexture(t->color);
  targets_.Free(target.id);
}

TextureHandle NullDevice::TargetTexture(TargetHandle target) const {
  const Target* t = targets_.Get(target.id);
  return t ? t->color : TextureHandle{};
}

void NullDevice::BeginPass(const PassDesc& pass) {
  if (inPass_) ++invalidCalls_;
  inPass_ = true;
  ++stats_.passes;
  std::uint8_t* clear = screenClear_;
  if (pass.target.valid()) {
    Target* t = targets_.Get(pass.target.id);
    if (!t) {
      ++invalidCalls_;
      return;
    }
    clear = t->clear;
  }
  if (pass.clear & ClearColor)
    for (int i = 0; i < 4; ++i) clear[i] = ToByte(pass.clearColor[i]);
}

void NullDevice::ApplyPipeline(PipelineHandle pipeline) {
  if (!inPass_ || !pipelines_.Get(pipeline.id)) ++invalidCalls_;
  current_ = pipeline;
  ++stats_.pipelineApplies;
}

void NullDevice::ApplyBindings(const Bindings& bindings) {
  if (!inPass_ || !buffers_.Get(bindings.vertexBuffer.id)) ++invalidCalls_;
  for (const TextureHandle& t : bindings.textures)
    if (t.valid() && !textures_.Get(t.id)) ++invalidCalls_;
}

void NullDevice::ApplyUniforms(int block, const void*, std::size_t) {
  if (!inPass_ || block < 0 || block >= kMaxUniformBlocks) ++invalidCalls_;
}

void NullDevice::ApplyScissor(int, int, int, int) {
  if (!inPass_) ++invalidCalls_;
}

void NullDevice::Draw(int, int count) {
  if (!inPass_ || !pipelines_.Get(current_.id) || count < 0) {
    ++invalidCalls_;
    return;
  }
  ++stats_.drawCalls;
  stats_.triangles += count / 3;
}

void NullDevice::EndPass() {
  if (!inPass_) ++invalidCalls_;
  inPass_ = false;
}

bool NullDevice::ReadPixels(TargetHandle target, int, int, int width, int height, std::uint8_t* out) {
  const std::uint8_t* clear = screenClear_;
  if (target.valid()) {
    Target* t = targets_.Get(target.id);
    if (!t) return false;
    clear = t->clear;
  }
  for (int i = 0; i < width * height; ++i) std::copy(clear, clear + 4, out + i * 4);
  ++stats_.readbacks;
  return true;
}

std::size_t NullDevice::liveResources() const {
  return buffers_.liveCount() + textures_.liveCount() + shaders_.liveCount() + targets_.liveCount();
}

}  // namespace ss
