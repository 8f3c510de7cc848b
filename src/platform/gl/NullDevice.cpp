/*
 * Stands in for a GPU device by doing only the bookkeeping: it hands out pooled handles, tracks
 * memory and statistics, and counts misuse in invalidCalls_ instead of failing. Creation adds
 * bytes to memory_, and replacing or destroying storage takes them out through Release. BeginPass
 * and EndPass toggle inPass_, which the upload and draw calls check. Draws produce no pixels, so
 * ReadPixels returns the last clear colour of the target or screen.
 */
#include "platform/gl/NullDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ss {

namespace {
// Clamping first keeps 1.2 at 255 instead of wrapping in the cast; 0.5 gives 127.5, which rounds
// to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Once a pool is full, Allocate returns 0 and the create call hands back a handle with id 0. Slot
// indices take 16 bits of the id, so capacities must stay below 65536.
NullDevice::NullDevice() : buffers_(8192), textures_(4096), shaders_(64), pipelines_(512), targets_(256) {}

BufferHandle NullDevice::CreateBuffer(const BufferDesc& desc) {
  std::uint32_t id = buffers_.Allocate();
  if (id) {
    *buffers_.Get(id) = {desc.size, desc.usage};
    memory_.bufferBytes += desc.size;
    ++stats_.resourcesCreated;
  }
  return {id};
}

void NullDevice::UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) {
  Buffer* b = buffers_.Get(buffer.id);
  if (!b || inPass_) {
    ++invalidCalls_;
    return;
  }
  // New storage as the GL device takes it: grown, or a Stream buffer orphaned.
  if (size > b->capacity || b->usage == BufferUsage::Stream) {
    // A Stream buffer of capacity 1000 updated with 200 bytes keeps its capacity: bufferBytes ends
    // unchanged, but releasedBytes grows by 1000 for the storage given up.
    std::size_t capacity = size > b->capacity ? GrownBufferCapacity(b->capacity, size) : b->capacity;
    Release(&GpuMemory::bufferBytes, b->capacity);
    memory_.bufferBytes += capacity;
    b->capacity = capacity;
    // Fresh storage has no content: GL leaves what follows `size` undefined.
    if (retainContents_) b->bytes.assign(capacity, 0);
  }
  if (retainContents_ && size) {
    // The copy is sized lazily, so it may still be empty here; it must span the whole capacity
    // before bytes are written into it.
    b->bytes.resize(b->capacity);
    std::memcpy(b->bytes.data(), data, size);
  }
  ++stats_.bufferUploads;
  stats_.bufferBytesUploaded += size;
}

void NullDevice::UpdateBufferRange(BufferHandle buffer, std::size_t offset, const void* data, std::size_t size) {
  Buffer* b = buffers_.Get(buffer.id);
  // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids overflow
  // in offset + size. With capacity 100, offset 60 and size 50, 50 exceeds the 40 left and the
  // call is rejected.
  if (!b || inPass_ || offset > b->capacity || size > b->capacity - offset) {
    ++invalidCalls_;
    return;
  }
  if (retainContents_ && size) {
    b->bytes.resize(b->capacity);
    std::memcpy(b->bytes.data() + offset, data, size);
  }
  ++stats_.bufferUploads;
  stats_.bufferBytesUploaded += size;
}

// A handle that no longer resolves yields a shared empty vector, so the returned reference is
// valid either way. The bytes are filled only while retainContents_ is set.
const std::vector<std::uint8_t>& NullDevice::BufferContents(BufferHandle buffer) const {
  static const std::vector<std::uint8_t> kNone;
  const Buffer* b = buffers_.Get(buffer.id);
  return b ? b->bytes : kNone;
}

void NullDevice::DestroyBuffer(BufferHandle buffer) {
  // The capacity has to be read before Free, which resets the slot.
  if (Buffer* b = buffers_.Get(buffer.id)) Release(&GpuMemory::bufferBytes, b->capacity);
  buffers_.Free(buffer.id);
}

std::size_t NullDevice::BufferCapacity(BufferHandle buffer) const {
  const Buffer* b = buffers_.Get(buffer.id);
  return b ? b->capacity : 0;
}

TextureHandle NullDevice::CreateTexture(const TextureDesc& desc) { return AddTexture(desc, true); }

TextureHandle NullDevice::AddTexture(const TextureDesc& desc, bool counted) {
  std::uint32_t id = textures_.Allocate();
  if (id) {
    Texture& t = *textures_.Get(id);
    // A mipmapped texture created without data is counted without its chain until the first
    // UpdateTexture.
    t = {desc.width, desc.height, desc.mipmaps, desc.mipmaps && desc.data, counted};
    Count(t, true);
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
  if (width <= 0 || height <= 0) return;  // as the GL device: the picture stays
  // New storage for a new size or the mipmap chain appearing; new pixels alone reuse it.
  if (width != t->width || height != t->height || t->mipChain != t->mipmaps) {
    // Count works out the bytes from the texture's fields, so the old storage must be taken out
    // before they change and the new added after.
    Count(*t, false);
    t->width = width;
    t->height = height;
    t->mipChain = t->mipmaps;
    Count(*t, true);
  }
  ++stats_.textureUploads;
}

void NullDevice::DestroyTexture(TextureHandle texture) {
  if (Texture* t = textures_.Get(texture.id)) Count(*t, false);
  textures_.Free(texture.id);
}

void NullDevice::Count(const Texture& t, bool add) {
  if (!t.counted) return;
  std::size_t bytes = TextureBytes(t.width, t.height, t.mipChain);
  if (add)
    memory_.textureBytes += bytes;
  else
    Release(&GpuMemory::textureBytes, bytes);
}

// Every decrease of memory_ goes through here, which keeps releasedBytes complete. The totals are
// unsigned, so `bytes` must equal what was added earlier.
void NullDevice::Release(std::size_t GpuMemory::*kind, std::size_t bytes) {
  memory_.*kind -= bytes;
  stats_.releasedBytes += bytes;
}

ShaderHandle NullDevice::CreateShader(const ShaderDesc& desc) {
  // Only the presence of both sources is checked; nothing is compiled.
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
  t->depth = desc.depth;
  // The colour takes a real texture slot, so its handle passes the check in ApplyBindings. It is
  // uncounted because TargetBytes covers the whole target. One target therefore adds two to
  // resourcesCreated.
  t->color = AddTexture({.width = desc.width, .height = desc.height}, false);
  memory_.targetBytes += TargetBytes(t->width, t->height, t->depth);
  ++stats_.resourcesCreated;
  return {id};
}

void NullDevice::DestroyTarget(TargetHandle target) {
  if (Target* t = targets_.Get(target.id)) {
    // Frees the slot without touching the byte totals, as the texture is uncounted; the Release
    // below removes the target's bytes once.
    DestroyTexture(t->color);
    Release(&GpuMemory::targetBytes, TargetBytes(t->width, t->height, t->depth));
  }
  targets_.Free(target.id);
}

TextureHandle NullDevice::TargetTexture(TargetHandle target) const {
  const Target* t = targets_.Get(target.id);
  return t ? t->color : TextureHandle{};
}

void NullDevice::BeginPass(const PassDesc& pass) {
  if (inPass_) ++invalidCalls_;
  // Set even when the target turns out to be dead, so the matching EndPass is not reported as a
  // second mistake.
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
  // Without ClearColor the colour from an earlier pass stays and is what ReadPixels returns.
  if (pass.clear & ClearColor)
    for (int i = 0; i < 4; ++i) clear[i] = ToByte(pass.clearColor[i]);
}

void NullDevice::ApplyPipeline(PipelineHandle pipeline) {
  if (!inPass_ || !pipelines_.Get(pipeline.id)) ++invalidCalls_;
  // Stored even if the handle is dead; Draw looks it up again and counts each draw made with it as
  // invalid.
  current_ = pipeline;
  ++stats_.pipelineApplies;
}

void NullDevice::ApplyBindings(const Bindings& bindings) {
  if (!inPass_ || !buffers_.Get(bindings.vertexBuffer.id)) ++invalidCalls_;
  // An empty slot is allowed; only a handle that was set but no longer resolves counts as misuse.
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
  // Assumes triangle lists, and integer division drops an incomplete last triangle: a count of 7
  // adds 2.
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
  // The position is ignored because every pixel is the same. `out` must hold width * height * 4
  // bytes, so 24 for a 2 by 3 read.
  for (int i = 0; i < width * height; ++i) std::copy(clear, clear + 4, out + i * 4);
  ++stats_.readbacks;
  return true;
}

std::size_t NullDevice::liveResources() const {
  // A live target counts twice, once itself and once through its colour texture.
  return buffers_.liveCount() + textures_.liveCount() + shaders_.liveCount() + targets_.liveCount();
}

}  // namespace ss
