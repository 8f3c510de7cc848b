#pragma once
// GL ES 3.0 backend (the same calls are WebGL 2 under emscripten). Works on whatever
// context is current when it is created: a GLFW window's, or a headless EGL one.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/gl/GfxDevice.h"
#include "platform/gl/GlStateCache.h"
#include "platform/gl/HandlePool.h"

namespace ss {

class GlDevice final : public GfxDevice {
 public:
  // Needs a current GL ES 3 context; check ok() afterwards.
  GlDevice();
  ~GlDevice() override;
  bool ok() const { return ok_; }

  GfxBackend backend() const override { return GfxBackend::GLES3; }
  const char* description() const override { return description_.c_str(); }

  // Size of framebuffer 0 (the window), for passes and read-backs without a target.
  void SetDefaultFramebufferSize(int width, int height);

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
  void ContextLost() override;
  bool RestoreContext() override;

  const GlStateCache& stateCache() const { return cache_; }

  // Frames handed to the GPU before the next frame end waits for the oldest of them.
  static constexpr std::size_t kMaxFramesInFlight = 3;

 private:
  struct Buffer {
    GLuint name = 0;
    BufferType type = BufferType::Vertex;
    BufferUsage usage = BufferUsage::Immutable;
    std::size_t capacity = 0;
    std::uint64_t lastUse = 0;  // batch of the last draw that read the storage
  };
  struct Texture {
    GLuint name = 0;
    int width = 0, height = 0;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;
    bool mipChain = false;  // the chain exists once the picture had content
    // False for a target's colour (the target's bytes include it) and the stand-in white.
    bool counted = true;
    std::uint64_t lastUse = 0;
  };
  struct Uniform {
    GLint location = -1;
    UniformType type = UniformType::None;
    int offset = 0;  // floats into the block
  };
  struct Block {
    std::vector<Uniform> uniforms;
    int floats = 0;
    std::vector<float> last;  // what the program holds now
    bool known = false;
  };
  struct Shader {
    GLuint program = 0;
    std::string vertexSource, fragmentSource, label;
    std::vector<std::string> uniformNames[kMaxUniformBlocks];
    std::vector<UniformType> uniformTypes[kMaxUniformBlocks];
    std::string samplers[kMaxTextureSlots];
    Block blocks[kMaxUniformBlocks];
  };
  struct Pipeline {
    PipelineDesc desc;
  };
  struct Target {
    GLuint framebuffer = 0, depth = 0;
    TextureHandle color;
    int width = 0, height = 0;
    bool hasDepth = true;
    std::uint64_t lastUse = 0;
  };
  struct Fence {
    GLsync sync;
    std::uint64_t batch;
  };
  // Storage given up while draws of batch `lastUse` (or earlier) may still read it.
  struct Retained {
    std::size_t GpuMemory::*kind;
    std::size_t bytes;
    std::uint64_t lastUse;
  };

  void EndFrame() override;
  void InitDefaults();
  TextureHandle AddTexture(const TextureDesc& desc, bool counted);
  void CreateTextureObject(Texture& t, const void* data);
  void CountTexture(const Texture& t, bool add);
  // Storage the device lets go of: uncounted at once when no queued draw can read it,
  // else kept in the count until its batch is known to be done.
  void GiveUp(std::size_t GpuMemory::*kind, std::size_t bytes, std::uint64_t lastUse);
  // Every batch up to `batch` is done: what they held is released.
  void Completed(std::uint64_t batch);
  bool BuildProgram(Shader& s);
  bool BuildTarget(Target& t);
  GLenum BufferTarget(const Buffer& b) const;

  bool ok_ = false;
  std::string description_;
  GlStateCache cache_;
  HandlePool<Buffer> buffers_;
  HandlePool<Texture> textures_;
  HandlePool<Shader> shaders_;
  HandlePool<Pipeline> pipelines_;
  HandlePool<Target> targets_;
  GLuint vertexArray_ = 0;
  GLuint samplers_[2] = {0, 0};  // indexed by TextureWrap
  TextureHandle white_;  // bound where a shader samples but nothing was given
  int defaultWidth_ = 0, defaultHeight_ = 0;
  bool inPass_ = false;
  Pipeline* pipeline_ = nullptr;
  Shader* shader_ = nullptr;
  int passHeight_ = 0;
  // Draws are issued in numbered batches (a frame, or the part of one before a
  // read-back); `completed_` is the last batch the GPU is known to have finished.
  std::uint64_t batch_ = 1;
  std::uint64_t completed_ = 0;
  std::vector<Retained> retained_;
  std::vector<Fence> fences_;  // frames handed to the GPU and not yet known done, oldest first
};

}  // namespace ss
