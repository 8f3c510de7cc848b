/*
 * Forwards GL state changes only when they differ from what was last sent. Each setter compares
 * its argument with a stored value, returns on a match, and otherwise stores the new value, calls
 * GL and adds to calls_. Stored values start at kUnknown or -1, so the first request of each kind
 * gets through. The mirror holds only while changes to this state go through this class; deleted
 * names must be reported to Forget, and a new context needs Invalidate.
 */
#include "platform/gl/GlStateCache.h"

namespace ss {

void GlStateCache::Invalidate() {
  // The counter outlives the reset because callers compare callCount() before and after some work.
  // Everything else returns to its initial value, with vertex arrays recorded as off, as they are
  // in a new context.
  std::uint64_t calls = calls_;
  *this = GlStateCache{};
  calls_ = calls;
}

void GlStateCache::UseProgram(GLuint program) {
  if (program_ == program) return;
  program_ = program;
  glUseProgram(program);
  ++calls_;
}

void GlStateCache::BindArrayBuffer(GLuint buffer) {
  if (arrayBuffer_ == buffer) return;
  arrayBuffer_ = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  ++calls_;
}

// GL keeps this binding in the vertex array object, so the single mirrored value is right only
// while the same vertex array stays bound.
void GlStateCache::BindElementBuffer(GLuint buffer) {
  if (elementBuffer_ == buffer) return;
  elementBuffer_ = buffer;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  ++calls_;
}

// A match returns without changing the active unit, which is enough for drawing because samplers
// read by unit number. Putting texture 7 on unit 2 while unit 0 is active costs two calls;
// repeating it costs none.
void GlStateCache::BindTexture(int unit, GLuint texture) {
  if (unit < 0 || unit >= kUnits || textures_[unit] == texture) return;
  if (activeUnit_ != unit) {
    activeUnit_ = unit;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    ++calls_;
  }
  textures_[unit] = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
  ++calls_;
}

void GlStateCache::EditTexture(GLuint texture) {
  if (activeUnit_ != 0) {
    activeUnit_ = 0;
    glActiveTexture(GL_TEXTURE0);
    ++calls_;
  }
  BindTexture(0, texture);
}

// glBindSampler takes the plain unit index, so the active texture unit is neither needed nor
// changed.
void GlStateCache::BindSampler(int unit, GLuint sampler) {
  if (unit < 0 || unit >= kUnits || samplers_[unit] == sampler) return;
  samplers_[unit] = sampler;
  glBindSampler(static_cast<GLuint>(unit), sampler);
  ++calls_;
}

void GlStateCache::BindFramebuffer(GLuint framebuffer) {
  if (framebuffer_ == framebuffer) return;
  framebuffer_ = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  ++calls_;
}

void GlStateCache::Viewport(int x, int y, int width, int height) {
  if (viewport_[0] == x && viewport_[1] == y && viewport_[2] == width && viewport_[3] == height) return;
  viewport_[0] = x, viewport_[1] = y, viewport_[2] = width, viewport_[3] = height;
  glViewport(x, y, width, height);
  ++calls_;
}

void GlStateCache::Scissor(int x, int y, int width, int height) {
  int on = width > 0 ? 1 : 0;
  if (scissorOn_ != on) {
    scissorOn_ = on;
    if (on)
      glEnable(GL_SCISSOR_TEST);
    else
      glDisable(GL_SCISSOR_TEST);
    ++calls_;
  }
  // The rectangle stays mirrored while the test is off, so switching back on with the same one
  // costs only the glEnable.
  if (!on) return;
  if (scissor_[0] == x && scissor_[1] == y && scissor_[2] == width && scissor_[3] == height) return;
  scissor_[0] = x, scissor_[1] = y, scissor_[2] = width, scissor_[3] = height;
  glScissor(x, y, width, height);
  ++calls_;
}

void GlStateCache::Blend(BlendMode mode) {
  int m = static_cast<int>(mode);
  if (blend_ == m) return;
  // This takes Opaque to be enumerator 0 and the blending modes to be positive, with -1 for
  // unknown.
  bool wasOn = blend_ > 0;
  bool unknown = blend_ < 0;
  blend_ = m;
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    ++calls_;
    return;
  }
  if (!wasOn || unknown) {
    glEnable(GL_BLEND);
    ++calls_;
  }
  // Alpha goes into the destination as "over" so pictures read back from a target come
  // out opaque where something opaque was drawn.
  switch (mode) {
    // Source alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1. With GL_SRC_ALPHA as the
    // alpha factor too, it would give 0.25 + 0.5 = 0.75.
    case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    // The alpha factors zero and one leave the destination's alpha as it was.
    case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    case BlendMode::Opaque: break;
  }
  ++calls_;
}

void GlStateCache::Depth(bool test, bool write, CompareFunc func) {
  if (depthTest_ != static_cast<int>(test)) {
    depthTest_ = test;
    if (test)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    ++calls_;
  }
  // The mask also governs depth clears, so writing must be on before a pass clears depth.
  if (depthWrite_ != static_cast<int>(write)) {
    depthWrite_ = write;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    ++calls_;
  }
  // The function has no effect while the test is off, so it is left unsent and compared again when
  // the test is next requested.
  if (test && depthFunc_ != static_cast<int>(func)) {
    depthFunc_ = static_cast<int>(func);
    // Indexed by the numeric value of CompareFunc: the order must follow the enum, and a new
    // enumerator needs an entry here.
    static constexpr GLenum kFuncs[] = {GL_LEQUAL, GL_ALWAYS, GL_LESS, GL_EQUAL, GL_GREATER, GL_NEVER};
    glDepthFunc(kFuncs[depthFunc_]);
    ++calls_;
  }
}

void GlStateCache::Cull(CullMode mode) {
  int m = static_cast<int>(mode);
  if (cull_ == m) return;
  bool unknown = cull_ < 0;
  bool wasOn = cull_ >= 0 && static_cast<CullMode>(cull_) != CullMode::None;
  cull_ = m;
  if (mode == CullMode::None) {
    glDisable(GL_CULL_FACE);
    ++calls_;
    return;
  }
  // Going from Back to Front skips the enable and costs only the glCullFace call.
  if (!wasOn || unknown) {
    glEnable(GL_CULL_FACE);
    ++calls_;
  }
  glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
  ++calls_;
}

void GlStateCache::VertexAttribute(int location, GLuint buffer, VertexFormat format, int stride,
                                   std::uintptr_t offset) {
  Attribute& a = attributes_[location];
  if (!a.enabled) {
    a.enabled = true;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    ++calls_;
  }
  if (a.known && a.buffer == buffer && a.format == format && a.stride == stride && a.offset == offset) return;
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
  // the bind has to come first.
  BindArrayBuffer(buffer);
  a = {true, true, buffer, format, stride, offset};
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLboolean normalized = GL_FALSE;
  switch (format) {
    case VertexFormat::Float2: size = 2; break;
    case VertexFormat::Float3: size = 3; break;
    case VertexFormat::Float4: size = 4; break;
    // Normalized bytes reach the shader as 0 to 1: 255 reads as 1.0.
    case VertexFormat::UByte4N:
      type = GL_UNSIGNED_BYTE;
      normalized = GL_TRUE;
      break;
    case VertexFormat::None: return;
  }
  glVertexAttribPointer(static_cast<GLuint>(location), size, type, normalized, stride,
                        reinterpret_cast<const void*>(offset));
  ++calls_;
}

void GlStateCache::DisableVertexAttribute(int location) {
  Attribute& a = attributes_[location];
  // An attribute never touched is still off in a fresh context.
  if (!a.enabled) return;
  // The layout stays known because GL keeps the pointer of a disabled array; enabling it again
  // with the same layout costs one call.
  a.enabled = false;
  glDisableVertexAttribArray(static_cast<GLuint>(location));
  ++calls_;
}

// Zero means nothing of that kind was deleted. If buffer 5 were deleted and its name reissued, a
// stale mirror would skip the bind the new buffer needs. Attributes lose only `known`, since
// deleting a buffer does not disable the array.
void GlStateCache::Forget(GLuint buffer, GLuint texture, GLuint program, GLuint framebuffer) {
  if (buffer) {
    if (arrayBuffer_ == buffer) arrayBuffer_ = kUnknown;
    if (elementBuffer_ == buffer) elementBuffer_ = kUnknown;
    for (Attribute& a : attributes_)
      if (a.buffer == buffer) a.known = false;
  }
  if (texture)
    for (GLuint& t : textures_)
      if (t == texture) t = kUnknown;
  if (program && program_ == program) program_ = kUnknown;
  if (framebuffer && framebuffer_ == framebuffer) framebuffer_ = kUnknown;
}

}  // namespace ss
