#include "platform/gl/GlDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"

namespace ss {

namespace {

GLenum Usage(BufferUsage u) {
  switch (u) {
    case BufferUsage::Dynamic: return GL_DYNAMIC_DRAW;
    case BufferUsage::Stream: return GL_STREAM_DRAW;
    case BufferUsage::Immutable: break;
  }
  return GL_STATIC_DRAW;
}

#ifdef __EMSCRIPTEN__
// WebGL 2 only polls a fence; the browser paces frames itself.
constexpr GLuint64 kFenceWaitNs = 0;
#else
constexpr GLuint64 kFenceWaitNs = 1'000'000'000;
#endif

GLuint Compile(GLenum stage, const std::string& source, const std::string& label) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    Log::Error("shader '" + label + "' " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " stage does not compile: " + info + " (fix the GLSL ES 3.00 source)");
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlDevice::GlDevice() : buffers_(16384), textures_(4096), shaders_(64), pipelines_(512), targets_(256) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!version) {
    Log::Error("GL device: no current GL context (create the window or the headless context first)");
    description_ = "GL ES 3 (no context)";
    return;
  }
  description_ = std::string(version) + " / " + (renderer ? renderer : "?");
  InitDefaults();
  ok_ = true;
}

GlDevice::~GlDevice() {
  if (!ok_) return;
  // Resources still alive are deleted with the context; only our own helpers are freed.
  for (const Fence& f : fences_) glDeleteSync(f.sync);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (samplers_[0]) glDeleteSamplers(2, samplers_);
}

void GlDevice::InitDefaults() {
  cache_.Invalidate();
  // One vertex array for everything: attribute pointers are cheap and cached, and a
  // single VAO keeps WebGL 2 and desktop ES drivers on the same path.
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  // The world is left-handed and front faces wind clockwise as the camera sees them. The
  // view matrix mirrors z into GL's right-handed eye space, which leaves the picture on
  // screen unchanged, so front faces stay clockwise in window coordinates too.
  glFrontFace(GL_CW);
  // Two samplers cover every draw: the same picture can be a clamped UI image and a
  // tiled surface pattern without two copies.
  // Seam: a bound sampler overrides TextureDesc::filter, so Nearest is not honoured yet;
  // add nearest variants (and a pipeline or binding choice) when crisp pixel art needs it.
  glGenSamplers(2, samplers_);
  for (int i = 0; i < 2; ++i) {
    bool repeat = i == static_cast<int>(TextureWrap::Repeat);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Render-target pictures have no mipmaps: the clamped sampler must not ask for them.
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (!white_.valid()) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = AddTexture({.width = 1, .height = 1, .data = white, .label = "white"}, false);
  }
}

void GlDevice::SetDefaultFramebufferSize(int width, int height) {
  defaultWidth_ = width;
  defaultHeight_ = height;
}

GLenum GlDevice::BufferTarget(const Buffer& b) const {
  return b.type == BufferType::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}

BufferHandle GlDevice::CreateBuffer(const BufferDesc& desc) {
  std::uint32_t id = buffers_.Allocate();
  if (!id) {
    Log::Error("GL device: buffer pool exhausted (free meshes that are no longer shown)");
    return {};
  }
  Buffer& b = *buffers_.Get(id);
  b.type = desc.type;
  b.usage = desc.usage;
  b.capacity = desc.size;
  glGenBuffers(1, &b.name);
  if (b.type == BufferType::Index)
    cache_.BindElementBuffer(b.name);
  else
    cache_.BindArrayBuffer(b.name);
  glBufferData(BufferTarget(b), static_cast<GLsizeiptr>(b.capacity), desc.data, Usage(b.usage));
  memory_.bufferBytes += b.capacity;
  ++stats_.resourcesCreated;
  return {id};
}

void GlDevice::UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) {
  Buffer* b = buffers_.Get(buffer.id);
  if (!b) return;
  if (b->type == BufferType::Index)
    cache_.BindElementBuffer(b->name);
  else
    cache_.BindArrayBuffer(b->name);
  if (size > b->capacity || b->usage == BufferUsage::Stream) {
    // New storage: grown with headroom, or a Stream buffer orphaned so the driver hands
    // us fresh memory instead of waiting for draws still reading the old.
    std::size_t capacity = size > b->capacity ? GrownBufferCapacity(b->capacity, size) : b->capacity;
    GiveUp(&GpuMemory::bufferBytes, b->capacity, b->lastUse);
    b->capacity = capacity;
    b->lastUse = 0;
    memory_.bufferBytes += capacity;
    glBufferData(BufferTarget(*b), static_cast<GLsizeiptr>(b->capacity), nullptr, Usage(b->usage));
  } else if (size && b->lastUse > completed_) {
    // Writing storage that queued draws still read: the driver keeps a copy of what they
    // read (or waits) until they are done.
    GiveUp(&GpuMemory::bufferBytes, size, b->lastUse);
    memory_.bufferBytes += size;
    b->lastUse = 0;
  }
  if (size) glBufferSubData(BufferTarget(*b), 0, static_cast<GLsizeiptr>(size), data);
  ++stats_.bufferUploads;
  stats_.bufferBytesUploaded += size;
}

void GlDevice::UpdateBufferRange(BufferHandle buffer, std::size_t offset, const void* data, std::size_t size) {
  Buffer* b = buffers_.Get(buffer.id);
  if (!b || !size || offset > b->capacity || size > b->capacity - offset) return;
  if (b->type == BufferType::Index)
    cache_.BindElementBuffer(b->name);
  else
    cache_.BindArrayBuffer(b->name);
  if (b->lastUse > completed_) {
    // As for a whole update: queued draws still read this storage, so the driver keeps a
    // copy (or waits) until they are done.
    GiveUp(&GpuMemory::bufferBytes, size, b->lastUse);
    memory_.bufferBytes += size;
    b->lastUse = 0;
  }
  glBufferSubData(BufferTarget(*b), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
  ++stats_.bufferUploads;
  stats_.bufferBytesUploaded += size;
}

void GlDevice::DestroyBuffer(BufferHandle buffer) {
  Buffer* b = buffers_.Get(buffer.id);
  if (!b) return;
  cache_.Forget(b->name, 0, 0, 0);
  glDeleteBuffers(1, &b->name);
  GiveUp(&GpuMemory::bufferBytes, b->capacity, b->lastUse);
  buffers_.Free(buffer.id);
}

std::size_t GlDevice::BufferCapacity(BufferHandle buffer) const {
  const Buffer* b = buffers_.Get(buffer.id);
  return b ? b->capacity : 0;
}

void GlDevice::CreateTextureObject(Texture& t, const void* data) {
  glGenTextures(1, &t.name);
  cache_.EditTexture(t.name);
  GLint mag = t.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = t.mipmaps ? (t.filter == TextureFilter::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                        : mag;
  GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(t.width, 1), std::max(t.height, 1), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               data);
  if (t.mipmaps && data) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlDevice::CountTexture(const Texture& t, bool add) {
  if (!t.counted) return;
  std::size_t bytes = TextureBytes(t.width, t.height, t.mipChain);
  if (add)
    memory_.textureBytes += bytes;
  else
    GiveUp(&GpuMemory::textureBytes, bytes, t.lastUse);
}

TextureHandle GlDevice::CreateTexture(const TextureDesc& desc) { return AddTexture(desc, true); }

TextureHandle GlDevice::AddTexture(const TextureDesc& desc, bool counted) {
  std::uint32_t id = textures_.Allocate();
  if (!id) {
    Log::Error("GL device: texture pool exhausted (release pictures that are no longer shown)");
    return {};
  }
  Texture& t = *textures_.Get(id);
  t.width = desc.width;
  t.height = desc.height;
  t.filter = desc.filter;
  t.wrap = desc.wrap;
  t.mipmaps = desc.mipmaps;
  t.counted = counted;
  t.mipChain = desc.mipmaps && desc.data;
  CreateTextureObject(t, desc.data);
  CountTexture(t, true);
  ++stats_.resourcesCreated;
  return {id};
}

void GlDevice::UpdateTexture(TextureHandle texture, const void* rgba, int width, int height) {
  Texture* t = textures_.Get(texture.id);
  if (!t || width <= 0 || height <= 0) return;
  cache_.EditTexture(t->name);
  const bool resized = width != t->width || height != t->height;
  // The old picture is given up when the storage changes (a new size, the mipmap chain
  // appearing), and also when queued draws still sample it: the driver keeps a copy for
  // them (or waits).
  const bool givenUp = resized || t->mipChain != t->mipmaps || t->lastUse > completed_;
  if (givenUp) CountTexture(*t, false);
  if (!resized) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    t->width = width;
    t->height = height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  t->mipChain = t->mipmaps;
  if (givenUp) {
    t->lastUse = 0;
    CountTexture(*t, true);
  }
  ++stats_.textureUploads;
}

void GlDevice::DestroyTexture(TextureHandle texture) {
  Texture* t = textures_.Get(texture.id);
  if (!t) return;
  cache_.Forget(0, t->name, 0, 0);
  glDeleteTextures(1, &t->name);
  CountTexture(*t, false);
  textures_.Free(texture.id);
}

bool GlDevice::BuildProgram(Shader& s) {
  GLuint vs = Compile(GL_VERTEX_SHADER, s.vertexSource, s.label);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, s.fragmentSource, s.label) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    Log::Error("shader '" + s.label + "' does not link: " + info);
    glDeleteProgram(program);
    return false;
  }
  s.program = program;
  for (int b = 0; b < kMaxUniformBlocks; ++b) {
    Block& block = s.blocks[b];
    block = Block{};
    for (std::size_t i = 0; i < s.uniformNames[b].size(); ++i) {
      Uniform u;
      u.type = s.uniformTypes[b][i];
      u.location = glGetUniformLocation(program, s.uniformNames[b][i].c_str());
      u.offset = block.floats;
      block.floats += UniformFloats(u.type);
      block.uniforms.push_back(u);
    }
    block.last.assign(static_cast<std::size_t>(block.floats), 0.0f);
  }
  cache_.UseProgram(program);
  for (int i = 0; i < kMaxTextureSlots; ++i)
    if (!s.samplers[i].empty()) glUniform1i(glGetUniformLocation(program, s.samplers[i].c_str()), i);
  return true;
}

ShaderHandle GlDevice::CreateShader(const ShaderDesc& desc) {
  if (!desc.vertexSource || !desc.fragmentSource) return {};
  std::uint32_t id = shaders_.Allocate();
  if (!id) return {};
  Shader& s = *shaders_.Get(id);
  s.vertexSource = desc.vertexSource;
  s.fragmentSource = desc.fragmentSource;
  s.label = desc.label ? desc.label : "unnamed";
  for (int b = 0; b < kMaxUniformBlocks; ++b)
    for (const UniformDesc& u : desc.blocks[b].uniforms) {
      if (!u.name || u.type == UniformType::None) break;
      s.uniformNames[b].emplace_back(u.name);
      s.uniformTypes[b].push_back(u.type);
    }
  for (int i = 0; i < kMaxTextureSlots; ++i)
    if (desc.samplers[i]) s.samplers[i] = desc.samplers[i];
  if (!BuildProgram(s)) {
    shaders_.Free(id);
    return {};
  }
  ++stats_.resourcesCreated;
  return {id};
}

void GlDevice::DestroyShader(ShaderHandle shader) {
  Shader* s = shaders_.Get(shader.id);
  if (!s) return;
  if (shader_ == s) shader_ = nullptr;
  cache_.Forget(0, 0, s->program, 0);
  glDeleteProgram(s->program);
  shaders_.Free(shader.id);
}

PipelineHandle GlDevice::CreatePipeline(const PipelineDesc& desc) {
  if (!shaders_.Get(desc.shader.id)) return {};
  std::uint32_t id = pipelines_.Allocate();
  if (!id) return {};
  pipelines_.Get(id)->desc = desc;
  pipelines_.Get(id)->desc.label = nullptr;
  return {id};
}

void GlDevice::DestroyPipeline(PipelineHandle pipeline) {
  Pipeline* p = pipelines_.Get(pipeline.id);
  if (p && p == pipeline_) pipeline_ = nullptr;
  pipelines_.Free(pipeline.id);
}

bool GlDevice::BuildTarget(Target& t) {
  Texture* color = textures_.Get(t.color.id);
  if (!color) return false;
  glGenFramebuffers(1, &t.framebuffer);
  cache_.BindFramebuffer(t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->name, 0);
  if (t.hasDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("GL device: render target " + std::to_string(t.width) + "x" + std::to_string(t.height) +
               " is incomplete (status " + std::to_string(status) + ")");
    return false;
  }
  return true;
}

TargetHandle GlDevice::CreateTarget(const TargetDesc& desc) {
  if (desc.width <= 0 || desc.height <= 0) return {};
  std::uint32_t id = targets_.Allocate();
  if (!id) {
    Log::Error("GL device: render target pool exhausted (release targets after reading them)");
    return {};
  }
  Target& t = *targets_.Get(id);
  t.width = desc.width;
  t.height = desc.height;
  t.hasDepth = desc.depth;
  t.color = AddTexture({.width = desc.width, .height = desc.height, .label = desc.label}, false);
  memory_.targetBytes += TargetBytes(t.width, t.height, t.hasDepth);
  if (!BuildTarget(t)) {
    DestroyTarget({id});
    return {};
  }
  ++stats_.resourcesCreated;
  return {id};
}

void GlDevice::DestroyTarget(TargetHandle target) {
  Target* t = targets_.Get(target.id);
  if (!t) return;
  cache_.Forget(0, 0, 0, t->framebuffer);
  if (t->framebuffer) glDeleteFramebuffers(1, &t->framebuffer);
  if (t->depth) glDeleteRenderbuffers(1, &t->depth);
  // Queued draws may render into the target or sample its picture.
  const Texture* color = textures_.Get(t->color.id);
  GiveUp(&GpuMemory::targetBytes, TargetBytes(t->width, t->height, t->hasDepth),
         std::max(t->lastUse, color ? color->lastUse : 0));
  DestroyTexture(t->color);
  targets_.Free(target.id);
}

TextureHandle GlDevice::TargetTexture(TargetHandle target) const {
  const Target* t = targets_.Get(target.id);
  return t ? t->color : TextureHandle{};
}

void GlDevice::BeginPass(const PassDesc& pass) {
  int width = defaultWidth_, height = defaultHeight_;
  GLuint framebuffer = 0;
  if (pass.target.valid()) {
    Target* t = targets_.Get(pass.target.id);
    if (!t) {
      Log::Error("GL device: pass into a destroyed render target skipped");
      return;
    }
    framebuffer = t->framebuffer;
    width = t->width;
    height = t->height;
    t->lastUse = batch_;
  }
  inPass_ = true;
  passHeight_ = height;
  ++stats_.passes;
  cache_.BindFramebuffer(framebuffer);
  if (pass.viewportWidth > 0 && pass.viewportHeight > 0)
    cache_.Viewport(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
  else
    cache_.Viewport(0, 0, width, height);
  if (pass.clear) {
    // A clear obeys the scissor and the write masks: open them first. A sub-rectangle
    // viewport clears only its own area, as a camera with a viewport rect expects.
    bool sub = pass.viewportWidth > 0 && (pass.viewportX != 0 || pass.viewportY != 0 ||
                                          pass.viewportWidth != width || pass.viewportHeight != height);
    if (sub)
      cache_.Scissor(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
    else
      cache_.Scissor(0, 0, 0, 0);
    GLbitfield bits = 0;
    if (pass.clear & ClearColor) {
      glClearColor(pass.clearColor[0], pass.clearColor[1], pass.clearColor[2], pass.clearColor[3]);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clear & ClearDepth) {
      cache_.Depth(true, true, CompareFunc::LessEqual);
      glClearDepthf(pass.clearDepth);
      bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
  }
  cache_.Scissor(0, 0, 0, 0);
}

void GlDevice::ApplyPipeline(PipelineHandle pipeline) {
  Pipeline* p = pipelines_.Get(pipeline.id);
  Shader* s = p ? shaders_.Get(p->desc.shader.id) : nullptr;
  if (!inPass_ || !s) {
    pipeline_ = nullptr;
    shader_ = nullptr;
    return;
  }
  ++stats_.pipelineApplies;
  pipeline_ = p;
  shader_ = s;
  cache_.UseProgram(s->program);
  cache_.Blend(p->desc.blend);
  cache_.Depth(p->desc.depthTest, !p->desc.noDepthWrite, p->desc.depthCompare);
  cache_.Cull(p->desc.cull);
}

void GlDevice::ApplyBindings(const Bindings& bindings) {
  if (!pipeline_) return;
  Buffer* vb = buffers_.Get(bindings.vertexBuffer.id);
  if (!vb) return;
  const VertexLayoutDesc& layout = pipeline_->desc.layout;
  for (int i = 0; i < kMaxVertexAttributes; ++i) {
    const VertexAttributeDesc& a = layout.attributes[i];
    if (a.format == VertexFormat::None) {
      for (int j = i; j < kMaxVertexAttributes; ++j) cache_.DisableVertexAttribute(j);
      break;
    }
    cache_.VertexAttribute(i, vb->name, a.format, layout.stride,
                           static_cast<std::uintptr_t>(bindings.vertexOffset) + a.offset);
  }
  vb->lastUse = batch_;
  if (Buffer* ib = buffers_.Get(bindings.indexBuffer.id)) {
    cache_.BindElementBuffer(ib->name);
    ib->lastUse = batch_;
  }
  for (int i = 0; i < kMaxTextureSlots; ++i) {
    if (shader_->samplers[i].empty()) continue;
    Texture* t = textures_.Get(bindings.textures[i].id);
    if (!t) t = textures_.Get(white_.id);
    if (t) t->lastUse = batch_;
    cache_.BindTexture(i, t ? t->name : 0);
    cache_.BindSampler(i, samplers_[static_cast<int>(pipeline_->desc.wrap)]);
  }
}

void GlDevice::ApplyUniforms(int block, const void* data, std::size_t size) {
  if (!shader_ || block < 0 || block >= kMaxUniformBlocks) return;
  Block& b = shader_->blocks[block];
  const float* f = static_cast<const float*>(data);
  std::size_t floats = std::min(size / sizeof(float), static_cast<std::size_t>(b.floats));
  for (const Uniform& u : b.uniforms) {
    int n = UniformFloats(u.type);
    if (static_cast<std::size_t>(u.offset + n) > floats) break;
    float* last = b.last.data() + u.offset;
    const float* value = f + u.offset;
    // The program keeps its uniform values, so an unchanged value needs no call.
    if (b.known && std::memcmp(last, value, sizeof(float) * static_cast<std::size_t>(n)) == 0) continue;
    std::memcpy(last, value, sizeof(float) * static_cast<std::size_t>(n));
    if (u.location < 0) continue;
    switch (u.type) {
      case UniformType::Float: glUniform1fv(u.location, 1, value); break;
      case UniformType::Vec2: glUniform2fv(u.location, 1, value); break;
      case UniformType::Vec3: glUniform3fv(u.location, 1, value); break;
      case UniformType::Vec4: glUniform4fv(u.location, 1, value); break;
      case UniformType::Mat4: glUniformMatrix4fv(u.location, 1, GL_FALSE, value); break;
      case UniformType::None: break;
    }
  }
  b.known = b.known || floats == static_cast<std::size_t>(b.floats);
}

void GlDevice::ApplyScissor(int x, int y, int width, int height) {
  if (!inPass_) return;
  cache_.Scissor(x, y, width, height);
}

void GlDevice::Draw(int first, int count) {
  if (!pipeline_ || count <= 0) return;
  ++stats_.drawCalls;
  stats_.triangles += count / 3;
  switch (pipeline_->desc.indexType) {
    case IndexType::UInt16:
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 2));
      break;
    case IndexType::UInt32:
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
      break;
    case IndexType::None: glDrawArrays(GL_TRIANGLES, first, count); break;
  }
}

void GlDevice::EndPass() {
  inPass_ = false;
  pipeline_ = nullptr;
  shader_ = nullptr;
}

bool GlDevice::ReadPixels(TargetHandle target, int x, int y, int width, int height, std::uint8_t* out) {
  GLuint framebuffer = 0;
  int targetHeight = defaultHeight_;
  if (target.valid()) {
    Target* t = targets_.Get(target.id);
    if (!t) return false;
    framebuffer = t->framebuffer;
    targetHeight = t->height;
  }
  if (width <= 0 || height <= 0) return false;
  cache_.BindFramebuffer(framebuffer);
  // GL rows run bottom-up; callers want row 0 at the top.
  glReadPixels(x, targetHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int r = 0; r < height / 2; ++r) {
    std::uint8_t* a = out + static_cast<std::size_t>(r) * row;
    std::uint8_t* b = out + static_cast<std::size_t>(height - 1 - r) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  ++stats_.readbacks;
  // The pixels came back, so every draw issued before them is done.
  Completed(batch_++);
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::GiveUp(std::size_t GpuMemory::*kind, std::size_t bytes, std::uint64_t lastUse) {
  if (!bytes) return;
  stats_.releasedBytes += bytes;
  if (lastUse > completed_) {
    retained_.push_back({kind, bytes, lastUse});
    memory_.retainedBytes += bytes;
  } else {
    memory_.*kind -= bytes;
  }
}

void GlDevice::Completed(std::uint64_t batch) {
  completed_ = std::max(completed_, batch);
  std::erase_if(retained_, [&](const Retained& r) {
    if (r.lastUse > completed_) return false;
    memory_.*r.kind -= r.bytes;
    memory_.retainedBytes -= r.bytes;
    return true;
  });
}

void GlDevice::EndFrame() {
  // Close the frame: a fence marks its end and the flush hands its commands to the GPU.
  // Without the flush nothing has to present a headless frame, and a driver may keep
  // every frame's commands, and the storage they read, until a read-back.
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (fence) fences_.push_back({fence, batch_});
  ++batch_;
  // Frames the GPU has finished release what they held; beyond a few frames in flight
  // wait for the oldest, so a CPU running ahead cannot queue without bound.
  while (!fences_.empty()) {
    GLuint64 timeout = fences_.size() > kMaxFramesInFlight ? kFenceWaitNs : 0;
    GLenum status = glClientWaitSync(fences_.front().sync, 0, timeout);
    if (status != GL_ALREADY_SIGNALED && status != GL_CONDITION_SATISFIED) break;
    Completed(fences_.front().batch);
    glDeleteSync(fences_.front().sync);
    fences_.erase(fences_.begin());
  }
}

void GlDevice::ContextLost() {
  // The names died with the old context; deleting them would hit whatever the new
  // context hands out under the same numbers.
  buffers_.ForEach([](std::uint32_t, Buffer& b) { b.name = 0; });
  textures_.ForEach([](std::uint32_t, Texture& t) { t.name = 0; });
  shaders_.ForEach([](std::uint32_t, Shader& s) { s.program = 0; });
  targets_.ForEach([](std::uint32_t, Target& t) { t.framebuffer = t.depth = 0; });
  vertexArray_ = 0;
  samplers_[0] = samplers_[1] = 0;
  inPass_ = false;
  pipeline_ = nullptr;
  shader_ = nullptr;
  ok_ = false;
  // What the driver kept for queued draws went with the context, and so did the fences.
  fences_.clear();
  Completed(batch_++);
}

bool GlDevice::RestoreContext() {
  if (!glGetString(GL_VERSION)) return false;
  InitDefaults();
  bool all = true;
  buffers_.ForEach([&](std::uint32_t, Buffer& b) {
    glGenBuffers(1, &b.name);
    if (b.type == BufferType::Index)
      cache_.BindElementBuffer(b.name);
    else
      cache_.BindArrayBuffer(b.name);
    glBufferData(BufferTarget(b), static_cast<GLsizeiptr>(b.capacity), nullptr, Usage(b.usage));
  });
  textures_.ForEach([&](std::uint32_t id, Texture& t) {
    if (id == white_.id) {
      const std::uint8_t white[4] = {255, 255, 255, 255};
      CreateTextureObject(t, white);
    } else {
      // Back without content, so without a mipmap chain until the owner uploads again.
      CountTexture(t, false);
      t.mipChain = false;
      CreateTextureObject(t, nullptr);
      CountTexture(t, true);
    }
  });
  shaders_.ForEach([&](std::uint32_t, Shader& s) { all = BuildProgram(s) && all; });
  targets_.ForEach([&](std::uint32_t, Target& t) { all = BuildTarget(t) && all; });
  ++contextGeneration_;
  ok_ = true;
  return all;
}

}  // namespace ss
