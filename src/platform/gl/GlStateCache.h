#pragma once
// Mirror of the GL state the device touches. Every setter compares with the mirror and
// only calls GL on a real change: a frame of a few hundred draws with the same blend and
// depth state costs a handful of state calls, not thousands. After a context restore the
// mirror is forgotten (Invalidate) and rebuilt as state is set again.
#include <GLES3/gl3.h>

#include <cstdint>

#include "platform/gl/GfxTypes.h"

namespace ss {

class GlStateCache {
 public:
  // Forget everything: the next setter of each kind calls GL.
  void Invalidate();

  void UseProgram(GLuint program);
  void BindArrayBuffer(GLuint buffer);
  void BindElementBuffer(GLuint buffer);
  void BindTexture(int unit, GLuint texture);
  // Binds a texture to be uploaded into or set up: GL edits the texture of the active
  // unit, so unit 0 is made active even when it already holds this texture (a draw may
  // have left another unit active).
  void EditTexture(GLuint texture);
  void BindSampler(int unit, GLuint sampler);
  void BindFramebuffer(GLuint framebuffer);
  void Viewport(int x, int y, int width, int height);
  // width <= 0 switches the scissor test off.
  void Scissor(int x, int y, int width, int height);
  void Blend(BlendMode mode);
  void Depth(bool test, bool write, CompareFunc func);
  void Cull(CullMode mode);
  // Attribute `location` reads `format` at `offset` with `stride` from the bound array buffer.
  void VertexAttribute(int location, GLuint buffer, VertexFormat format, int stride, std::uintptr_t offset);
  void DisableVertexAttribute(int location);

  // Which texture name is bound to a unit (to unbind a deleted texture).
  GLuint boundTexture(int unit) const { return unit >= 0 && unit < kUnits ? textures_[unit] : 0; }
  GLuint boundProgram() const { return program_; }
  GLuint boundArrayBuffer() const { return arrayBuffer_; }
  GLuint boundElementBuffer() const { return elementBuffer_; }
  GLuint boundFramebuffer() const { return framebuffer_; }
  // Drop a deleted object from the mirror, since GL may hand its name out again.
  void Forget(GLuint buffer, GLuint texture, GLuint program, GLuint framebuffer);

  // GL state calls actually made since construction (tests compare before / after).
  std::uint64_t callCount() const { return calls_; }

 private:
  static constexpr int kUnits = kMaxTextureSlots;
  static constexpr GLuint kUnknown = 0xffffffffu;
  struct Attribute {
    bool enabled = false;
    bool known = false;
    GLuint buffer = 0;
    VertexFormat format = VertexFormat::None;
    int stride = 0;
    std::uintptr_t offset = 0;
  };
  GLuint program_ = kUnknown;
  GLuint arrayBuffer_ = kUnknown;
  GLuint elementBuffer_ = kUnknown;
  GLuint framebuffer_ = kUnknown;
  GLuint textures_[kUnits] = {kUnknown, kUnknown, kUnknown, kUnknown};
  GLuint samplers_[kUnits] = {kUnknown, kUnknown, kUnknown, kUnknown};
  int activeUnit_ = -1;
  int viewport_[4] = {-1, -1, -1, -1};
  int scissorOn_ = -1;
  int scissor_[4] = {-1, -1, -1, -1};
  int blend_ = -1;
  int depthTest_ = -1, depthWrite_ = -1, depthFunc_ = -1;
  int cull_ = -1;
  Attribute attributes_[kMaxVertexAttributes];
  std::uint64_t calls_ = 0;
};

}  // namespace ss
