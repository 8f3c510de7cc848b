#include "platform/render/Batch2D.h"

#include <algorithm>
#include <cmath>

namespace ss {

Matrix4x4 Batch2D::PixelProjection(int width, int height) {
  return Matrix4x4::Ortho(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1);
}

void Batch2D::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  commands_.clear();
  projection_ = PixelProjection(width, height);
  scissor_ = {0, 0, 0, 0};
  stateChanged_ = true;
}

void Batch2D::SetProjection(const Matrix4x4& projection) {
  projection_ = projection;
  stateChanged_ = true;
}

void Batch2D::SetScissor(Rect canvasPixels) {
  if (canvasPixels == scissor_) return;
  scissor_ = canvasPixels;
  stateChanged_ = true;
}

Batch2D::Command& Batch2D::CommandFor(const TexturePtr& texture, const RenderTargetPtr& target, int& slot) {
  bool textured = texture || target;
  if (!stateChanged_ && !commands_.empty()) {
    Command& c = commands_.back();
    if (!textured) {
      slot = kNoTextureSlot;
      return c;
    }
    for (int i = 0; i < c.textureCount; ++i)
      if ((texture && c.textures[i] == texture) || (target && c.targets[i] == target)) {
        slot = i;
        return c;
      }
    if (c.textureCount < 4) {
      slot = c.textureCount++;
      c.textures[slot] = texture;
      c.targets[slot] = target;
      return c;
    }
  }
  Command& c = commands_.emplace_back();
  c.firstIndex = static_cast<std::uint32_t>(vertices_.size() / 4 * 6);
  c.projection = projection_;
  c.scissor = scissor_;
  stateChanged_ = false;
  if (textured) {
    slot = 0;
    c.textureCount = 1;
    c.textures[0] = texture;
    c.targets[0] = target;
  } else {
    slot = kNoTextureSlot;
  }
  return c;
}

void Batch2D::Submit(const UiQuad& q) {
  if (q.rect.width == 0 || q.rect.height == 0 || q.color.a <= 0) return;
  int slot = kNoTextureSlot;
  Command& command = CommandFor(q.texture, q.target, slot);
  command.indexCount += 6;

  Color32 c = q.color.ToColor32();
  float hw = std::fabs(q.rect.width) * 0.5f, hh = std::fabs(q.rect.height) * 0.5f;
  float radius = std::clamp(q.cornerRadius, 0.0f, std::min(hw, hh));
  Vector2 centre = q.rect.center();
  // Render targets hold their rows bottom-up; pictures are uploaded top row first.
  bool flipV = q.target && !q.texture;
  const Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  const Vector2 uvs[4] = {{q.uv.xMin(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMax()},
                          {q.uv.xMin(), q.uv.yMax()}};
  for (int i = 0; i < 4; ++i) {
    Vector3 p{centre.x + corners[i].x, centre.y + corners[i].y, 0};
    if (q.transform) p = q.transform->MultiplyPoint3x4(p);
    UiVertex& v = vertices_.emplace_back();
    v.x = p.x;
    v.y = p.y;
    v.u = uvs[i].x;
    v.v = flipV ? 1.0f - uvs[i].y : uvs[i].y;
    v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
    v.localX = corners[i].x;
    v.localY = corners[i].y;
    v.halfWidth = hw;
    v.halfHeight = hh;
    v.radius = radius;
    v.softness = q.softness;
    v.slot = static_cast<float>(slot);
    v.border = q.border;
  }
}

}  // namespace ss

namespace ss {

void Batch2D::SubmitVertices(const UiVertex* quads, std::size_t quadCount, const TexturePtr& texture,
                             const RenderTargetPtr& target) {
  if (!quads || quadCount == 0) return;
  int slot = kNoTextureSlot;
  Command& command = CommandFor(texture, target, slot);
  command.indexCount += static_cast<std::uint32_t>(quadCount * 6);
  for (std::size_t i = 0; i < quadCount * 4; ++i) {
    UiVertex& v = vertices_.emplace_back(quads[i]);
    v.slot = static_cast<float>(slot);
  }
}

}  // namespace ss
