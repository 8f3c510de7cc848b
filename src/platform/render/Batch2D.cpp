/*
 * Turns quads into one flat vertex array and a list of commands, where a command covers a stretch
 * of the shared index pattern with its own projection, scissor and up to four textures. Begin
 * comes first and empties both. Submit and the vertex variants ask CommandFor to extend the last
 * command or open a new one, so submission order is draw order. Changing projection or scissor
 * only raises a flag that the next quad acts on. While a list is recorded, the same vertices are
 * copied into it, and Replay later sends them through the same path.
 */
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
  // Setting the same rectangle again keeps the current command open, so redundant calls do not
  // split the batch.
  if (canvasPixels == scissor_) return;
  scissor_ = canvasPixels;
  stateChanged_ = true;
}

// The returned reference points into commands_, so use it before the next call, which may grow
// that vector.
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
    // A fifth distinct texture finds no free slot here and falls through to a new command.
    if (c.textureCount < 4) {
      slot = c.textureCount++;
      c.textures[slot] = texture;
      c.targets[slot] = target;
      return c;
    }
  }
  Command& c = commands_.emplace_back();
  // Four vertices take six indices: with 8 vertices stored, the command starts at index 12. This
  // holds only because callers append their vertices after this call.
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
  // A 100 by 40 quad has half sizes 50 and 20, so a radius of 30 is cut to 20.
  float radius = std::clamp(q.cornerRadius, 0.0f, std::min(hw, hh));
  Vector2 centre = q.rect.center();
  // Render targets hold their rows bottom-up; pictures are uploaded top row first.
  bool flipV = q.target && !q.texture;
  const Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  const Vector2 uvs[4] = {{q.uv.xMin(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMax()},
                          {q.uv.xMin(), q.uv.yMax()}};
  for (int i = 0; i < 4; ++i) {
    Vector3 p{centre.x + corners[i].x, centre.y + corners[i].y, 0};
    // Only the position is transformed. localX, localY and the half sizes stay in local space, so
    // the rounded shape is measured before rotation or scale.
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
  if (recording_) RecordLast(1, q.texture, q.target);
}

void Batch2D::RecordLast(std::size_t quads, const TexturePtr& texture, const RenderTargetPtr& target) {
  UiDrawList& list = *recording_;
  // Copies from the tail of vertices_, so the quads must already be appended, with their final
  // slot.
  list.vertices.insert(list.vertices.end(), vertices_.end() - static_cast<std::ptrdiff_t>(quads * 4), vertices_.end());
  // A run holds quads of one texture in one slot (a draw of its own starts with slot 0).
  const float slot = list.vertices.back().slot;
  if (list.runs.empty() || list.runs.back().texture != texture || list.runs.back().target != target ||
      list.runs.back().slot != slot)
    list.runs.push_back({texture, target, 0, slot});
  list.runs.back().quads += static_cast<std::uint32_t>(quads);
}

void Batch2D::Replay(UiDrawList& list) {
  UiVertex* next = list.vertices.data();
  for (UiDrawList::Run& run : list.runs) {
    // Passing the slot the vertices already hold lets the batch skip rewriting them when it has
    // not changed.
    const float slot = SubmitVerticesInSlot(next, run.quads, run.texture, run.target, run.slot);
    if (slot != run.slot) {
      // Kept with the slot it got, so the next frame's replay copies them as they are.
      for (UiVertex* v = next; v != next + run.quads * 4; ++v) v->slot = slot;
      run.slot = slot;
    }
    next += run.quads * 4;
  }
}

}  // namespace ss

namespace ss {

void Batch2D::SubmitVertices(const UiVertex* quads, std::size_t quadCount, const TexturePtr& texture,
                             const RenderTargetPtr& target) {
  // No real slot is -1 (they run from 0 to 4), so the slot is written into the copied vertices.
  SubmitVerticesInSlot(quads, quadCount, texture, target, -1);
}

float Batch2D::SubmitVerticesInSlot(const UiVertex* quads, std::size_t quadCount, const TexturePtr& texture,
                                    const RenderTargetPtr& target, float given) {
  if (!quads || quadCount == 0) return given;
  int slot = kNoTextureSlot;
  Command& command = CommandFor(texture, target, slot);
  command.indexCount += static_cast<std::uint32_t>(quadCount * 6);
  const std::size_t first = vertices_.size();
  vertices_.insert(vertices_.end(), quads, quads + quadCount * 4);
  const float slotValue = static_cast<float>(slot);
  if (slotValue != given)
    for (std::size_t i = first; i < vertices_.size(); ++i) vertices_[i].slot = slotValue;
  if (recording_) RecordLast(quadCount, texture, target);
  return slotValue;
}

}  // namespace ss
