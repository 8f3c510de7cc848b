#pragma once
// The GPU device: create resources from descs, then per frame: passes, pipelines,
// bindings, uniforms, draws. Two backends: GL ES 3 (desktop, browser, headless EGL) and
// a null device that only counts, for tests and machines without a GPU. Nothing above
// this interface includes a GL header.
#include <cstdint>
#include <memory>

#include "platform/gl/GfxTypes.h"

namespace ss {

class GfxDevice {
 public:
  virtual ~GfxDevice() = default;
  GfxDevice(const GfxDevice&) = delete;
  GfxDevice& operator=(const GfxDevice&) = delete;

  virtual GfxBackend backend() const = 0;
  // Text for logs ("GL ES 3 (llvmpipe ...)", "null").
  virtual const char* description() const = 0;

  // Resources. Creation and updates belong outside passes: the renderer creates what a
  // frame needs before its first pass, so a pass never waits on an allocation.
  virtual BufferHandle CreateBuffer(const BufferDesc& desc) = 0;
  // Replaces the content; grows the buffer when `size` is above its capacity.
  virtual void UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) = 0;
  // Rewrites `size` bytes at `offset` and leaves the rest of the content as it is; the
  // range must lie within the capacity (the null device counts a call beyond it as misuse,
  // GL ignores it).
  virtual void UpdateBufferRange(BufferHandle buffer, std::size_t offset, const void* data, std::size_t size) = 0;
  virtual void DestroyBuffer(BufferHandle buffer) = 0;
  virtual std::size_t BufferCapacity(BufferHandle buffer) const = 0;

  virtual TextureHandle CreateTexture(const TextureDesc& desc) = 0;
  // Replaces the whole picture (the size may change).
  virtual void UpdateTexture(TextureHandle texture, const void* rgba, int width, int height) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;

  // Invalid handle when compiling or linking fails (the log says why).
  virtual ShaderHandle CreateShader(const ShaderDesc& desc) = 0;
  virtual void DestroyShader(ShaderHandle shader) = 0;
  virtual PipelineHandle CreatePipeline(const PipelineDesc& desc) = 0;
  virtual void DestroyPipeline(PipelineHandle pipeline) = 0;

  virtual TargetHandle CreateTarget(const TargetDesc& desc) = 0;
  virtual void DestroyTarget(TargetHandle target) = 0;
  // The colour texture of a target, for sampling what was rendered (rows bottom-up).
  virtual TextureHandle TargetTexture(TargetHandle target) const = 0;

  // Drawing.
  virtual void BeginPass(const PassDesc& pass) = 0;
  virtual void ApplyPipeline(PipelineHandle pipeline) = 0;
  virtual void ApplyBindings(const Bindings& bindings) = 0;
  // `data` is the block's floats packed in declaration order; `size` in bytes.
  virtual void ApplyUniforms(int block, const void* data, std::size_t size) = 0;
  // Scissor in target pixels from the bottom-left; width <= 0 switches it off.
  virtual void ApplyScissor(int x, int y, int width, int height) = 0;
  // Indexed when the pipeline has an index type: `first` and `count` count indices.
  virtual void Draw(int first, int count) = 0;
  virtual void EndPass() = 0;
  // Reads RGBA8 from a target (none = default framebuffer) with row 0 the top row.
  virtual bool ReadPixels(TargetHandle target, int x, int y, int width, int height, std::uint8_t* out) = 0;
  // Ends the frame: the backend closes its frame (EndFrame), stats move to lastFrame().
  void CommitFrame() {
    EndFrame();
    last_ = stats_;
    stats_ = {};
  }

  const FrameStats& stats() const { return stats_; }
  const FrameStats& lastFrame() const { return last_; }
  // Bytes of buffers, pictures and render targets the device holds now.
  const GpuMemory& memory() const { return memory_; }
  // How many of each resource are alive now (a target's colour picture counts as a
  // texture), so a long run can tell a leak from a steady state.
  struct LiveCounts {
    std::size_t buffers = 0, textures = 0, shaders = 0, pipelines = 0, targets = 0;
  };
  virtual LiveCounts liveCounts() const = 0;

  // Context loss (a browser tab losing WebGL, a phone pausing the app): ContextLost
  // forgets every GL object without deleting it; RestoreContext re-creates every live
  // resource from its desc in the new current context. Shaders, pipelines and targets come
  // back complete; buffers and textures come back sized but empty, and the generation
  // bump tells their owners to upload again.
  virtual void ContextLost() = 0;
  virtual bool RestoreContext() = 0;
  std::uint32_t contextGeneration() const { return contextGeneration_; }

 protected:
  GfxDevice() = default;
  virtual void EndFrame() {}
  FrameStats stats_;
  GpuMemory memory_;
  FrameStats last_;
  std::uint32_t contextGeneration_ = 1;
};

}  // namespace ss
