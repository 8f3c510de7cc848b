#pragma once
// Handles and description structs of the GPU layer. A handle is a slot index plus a
// generation, so a handle kept after its resource was destroyed is recognised as stale
// instead of reaching whatever took the slot next. In every desc a zeroed field means
// "the default".
#include <cstddef>
#include <cstdint>

namespace ss {

// id = generation << 16 | slot index; 0 is "no resource".
#define SS_GFX_HANDLE(Name)                                  \
  struct Name {                                              \
    std::uint32_t id = 0;                                    \
    bool valid() const { return id != 0; }                   \
    bool operator==(const Name&) const = default;            \
  };
SS_GFX_HANDLE(BufferHandle)
SS_GFX_HANDLE(TextureHandle)
SS_GFX_HANDLE(ShaderHandle)
SS_GFX_HANDLE(PipelineHandle)
SS_GFX_HANDLE(TargetHandle)
#undef SS_GFX_HANDLE

enum class GfxBackend { Null, GLES3 };

enum class BufferType : std::uint8_t { Vertex, Index };
enum class BufferUsage : std::uint8_t { Immutable, Dynamic, Stream };

struct BufferDesc {
  BufferType type = BufferType::Vertex;
  BufferUsage usage = BufferUsage::Immutable;
  std::size_t size = 0;            // bytes; 0 = size of data
  const void* data = nullptr;      // optional initial content
  const char* label = nullptr;
};

enum class TextureFilter : std::uint8_t { Linear, Nearest };
enum class TextureWrap : std::uint8_t { Clamp, Repeat };

// Always RGBA8, rows in the order given (top row first for pictures).
struct TextureDesc {
  int width = 0;
  int height = 0;
  const void* data = nullptr;  // width * height * 4 bytes, or none
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool mipmaps = false;
  const char* label = nullptr;
};

// Off-screen colour target (RGBA8, sampleable) with an optional DEPTH_COMPONENT24 buffer.
struct TargetDesc {
  int width = 0;
  int height = 0;
  bool depth = true;
  const char* label = nullptr;
};

enum class UniformType : std::uint8_t { None, Float, Vec2, Vec3, Vec4, Mat4 };
inline constexpr int UniformFloats(UniformType t) {
  switch (t) {
    case UniformType::Float: return 1;
    case UniformType::Vec2: return 2;
    case UniformType::Vec3: return 3;
    case UniformType::Vec4: return 4;
    case UniformType::Mat4: return 16;
    default: return 0;
  }
}

inline constexpr int kMaxUniformBlocks = 4;
inline constexpr int kMaxUniformsPerBlock = 16;
inline constexpr int kMaxTextureSlots = 4;
inline constexpr int kMaxVertexAttributes = 8;

struct UniformDesc {
  const char* name = nullptr;
  UniformType type = UniformType::None;
};

// A block is a group of uniforms applied together; its data is tightly packed floats in
// declaration order (a mat4 is 16 floats, a vec3 three, no padding).
struct UniformBlockDesc {
  UniformDesc uniforms[kMaxUniformsPerBlock];
};

struct ShaderDesc {
  const char* vertexSource = nullptr;    // GLSL ES 3.00
  const char* fragmentSource = nullptr;  // GLSL ES 3.00
  UniformBlockDesc blocks[kMaxUniformBlocks];
  const char* samplers[kMaxTextureSlots] = {};  // sampler slot i is texture unit i
  const char* label = nullptr;
};

enum class VertexFormat : std::uint8_t { None, Float2, Float3, Float4, UByte4N };

struct VertexAttributeDesc {
  VertexFormat format = VertexFormat::None;  // None ends the list
  std::uint16_t offset = 0;
};

// Attribute i feeds `layout(location = i)` of the vertex shader.
struct VertexLayoutDesc {
  std::uint16_t stride = 0;
  VertexAttributeDesc attributes[kMaxVertexAttributes];
};

enum class IndexType : std::uint8_t { None, UInt16, UInt32 };
enum class CullMode : std::uint8_t { Back, None, Front };
enum class CompareFunc : std::uint8_t { LessEqual, Always, Less, Equal, Greater, Never };
enum class BlendMode : std::uint8_t { Opaque, Alpha, Premultiplied, Additive };

struct PipelineDesc {
  ShaderHandle shader;
  VertexLayoutDesc layout;
  IndexType indexType = IndexType::None;
  CullMode cull = CullMode::Back;
  CompareFunc depthCompare = CompareFunc::LessEqual;
  bool depthTest = true;   // zeroed desc = depth tested ...
  bool noDepthWrite = false;  // ... and written
  BlendMode blend = BlendMode::Opaque;
  // How every texture of the draw is sampled: Clamp = bilinear, edges clamped, no mipmaps
  // (UI, render targets); Repeat = tiled with trilinear mipmaps (surface patterns).
  TextureWrap wrap = TextureWrap::Clamp;
  const char* label = nullptr;
};

struct Bindings {
  BufferHandle vertexBuffer;
  std::uint32_t vertexOffset = 0;  // bytes
  BufferHandle indexBuffer;
  TextureHandle textures[kMaxTextureSlots];
};

enum ClearBits : std::uint8_t { ClearNone = 0, ClearColor = 1, ClearDepth = 2, ClearAll = 3 };

struct PassDesc {
  TargetHandle target;  // none = the default framebuffer
  int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;  // 0 size = whole target
  std::uint8_t clear = ClearNone;
  float clearColor[4] = {0, 0, 0, 1};
  float clearDepth = 1;
  const char* label = nullptr;
};

// GPU memory a device holds, in bytes. Storage the device gave up (a buffer grown or
// orphaned, a picture re-specified, an object destroyed) while queued draws may still
// read it stays counted, under its kind and in `retained`, until the device knows those
// draws are done: until then the driver keeps it (or a copy of it) alive.
struct GpuMemory {
  std::size_t bufferBytes = 0;
  std::size_t textureBytes = 0;   // pictures, mipmap chains included
  std::size_t targetBytes = 0;    // render targets: colour and depth
  std::size_t retainedBytes = 0;  // the part of the three above that was given up
  std::size_t total() const { return bufferBytes + textureBytes + targetBytes; }
};

// Both devices size storage by these rules, so their counts compare.
// A buffer outgrowing its storage takes half again: a mesh that keeps growing (a cream
// strand) reallocates rarely.
inline constexpr std::size_t GrownBufferCapacity(std::size_t capacity, std::size_t size) {
  return size > capacity + capacity / 2 ? size : capacity + capacity / 2;
}
// RGBA8, plus every smaller level down to 1×1 when the picture has a mipmap chain.
inline constexpr std::size_t TextureBytes(int width, int height, bool mipChain) {
  std::size_t w = width > 1 ? static_cast<std::size_t>(width) : 1,
              h = height > 1 ? static_cast<std::size_t>(height) : 1;
  std::size_t bytes = w * h * 4;
  while (mipChain && (w > 1 || h > 1)) {
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
    bytes += w * h * 4;
  }
  return bytes;
}
// RGBA8 colour, and a 24-bit depth buffer that drivers store in 32 bits.
inline constexpr std::size_t TargetBytes(int width, int height, bool depth) {
  return TextureBytes(width, height, false) * (depth ? 2 : 1);
}

// Counters of one frame; the device resets them in CommitFrame.
struct FrameStats {
  int drawCalls = 0;
  int passes = 0;
  int triangles = 0;
  int bufferUploads = 0;
  // Bytes sent to buffers (whole updates and ranges alike).
  std::size_t bufferBytesUploaded = 0;
  int textureUploads = 0;
  int pipelineApplies = 0;
  int resourcesCreated = 0;
  int readbacks = 0;
  // Storage let go of: buffers grown or orphaned, pictures re-specified, anything
  // destroyed, and (GL) storage rewritten while queued draws still read it.
  std::size_t releasedBytes = 0;
};

}  // namespace ss
