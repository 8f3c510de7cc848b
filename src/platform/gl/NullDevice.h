#pragma once
// Device without a GPU: validates handles, counts what would be drawn and keeps just
// enough state (sizes, clear colours) that read-backs return the cleared background.
#include <vector>

#include "platform/gl/GfxDevice.h"
#include "platform/gl/HandlePool.h"

namespace ss {

class NullDevice final : public GfxDevice {
 public:
  NullDevice();
  GfxBackend backend() const override { return GfxBackend::Null; }
  const char* description() const override { return "null"; }

  BufferHandle CreateBuffer(const BufferDesc& desc) override;
  void UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) override;
  void UpdateBufferRange(BufferHandle buffer, std::size_t offset, const void* data, std::size_t size) override;
  void DestroyBuffer(BufferHandle buffer) override;
  std::size_t BufferCapacity(BufferHandle buffer) const override;
  TextureHandle CreateTexture(const TextureDesc& desc) override;
  void UpdateTexture(TextureHandle texture, const void* rgba, int width, int height) override;
  void DestroyTexture(TextureHandle texture) override;
  ShaderHandle CreateShader(const ShaderDesc& desc) override;
  void DestroyShader(ShaderHandle shader) override;
  PipelineHandle CreatePipeline(const PipelineDesc& desc) override;
  void DestroyPipeline(PipelineHandle pipeline) override;
  TargetHandle CreateTarget(const TargetDesc& desc) override;
  void DestroyTarget(TargetHandle target) override;
  TextureHandle TargetTexture(TargetHandle target) const override;

  void BeginPass(const PassDesc& pass) override;
  void ApplyPipeline(PipelineHandle pipeline) override;
  void ApplyBindings(const Bindings& bindings) override;
  void ApplyUniforms(int block, const void* data, std::size_t size) override;
  void ApplyScissor(int x, int y, int width, int height) override;
  void Draw(int first, int count) override;
  void EndPass() override;
  bool ReadPixels(TargetHandle target, int x, int y, int width, int height, std::uint8_t* out) override;

  LiveCounts liveCounts() const override {
    return {buffers_.liveCount(), textures_.liveCount(), shaders_.liveCount(), pipelines_.liveCount(),
            targets_.liveCount()};
  }
  void ContextLost() override {}
  bool RestoreContext() override {
    ++contextGeneration_;
    return true;
  }

  // Misuse counted instead of crashing, so tests can assert the renderer never does it.
  int invalidCalls() const { return invalidCalls_; }
  // Tests: keep every buffer's bytes as uploaded, so what the renderer sent can be compared
  // with what a fresh upload would send. Off by default (the bytes would double memory).
  void RetainBufferContents(bool on) { retainContents_ = on; }
  // The kept bytes of a buffer, up to its capacity (empty when not retained).
  const std::vector<std::uint8_t>& BufferContents(BufferHandle buffer) const;
  std::size_t liveResources() const;

 private:
  struct Buffer {
    std::size_t capacity = 0;
    BufferUsage usage = BufferUsage::Immutable;
    std::vector<std::uint8_t> bytes;  // with RetainBufferContents
  };
  struct Texture {
    int width = 0, height = 0;
    bool mipmaps = false;
    bool mipChain = false;  // the chain exists once the picture had content
    bool counted = true;    // false for a target's colour: the target's bytes include it
  };
  struct Shader {
    int dummy = 0;
  };
  struct Pipeline {
    IndexType indexType = IndexType::None;
  };
  struct Target {
    int width = 0, height = 0;
    bool depth = true;
    TextureHandle color;
    std::uint8_t clear[4] = {0, 0, 0, 255};
  };
  TextureHandle AddTexture(const TextureDesc& desc, bool counted);
  // The memory count. Nothing is ever queued here, so storage let go of is gone at once.
  void Count(const Texture& t, bool add);
  void Release(std::size_t GpuMemory::*kind, std::size_t bytes);

  HandlePool<Buffer> buffers_;
  HandlePool<Texture> textures_;
  HandlePool<Shader> shaders_;
  HandlePool<Pipeline> pipelines_;
  HandlePool<Target> targets_;
  std::uint8_t screenClear_[4] = {0, 0, 0, 255};
  bool inPass_ = false;
  PipelineHandle current_;
  int invalidCalls_ = 0;
  bool retainContents_ = false;
};

}  // namespace ss
