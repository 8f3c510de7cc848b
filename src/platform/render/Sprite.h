#pragma once
// A rectangle of a texture with a pivot, as UI images show it. Rectangles are in texture
// pixels from the bottom-left corner and the pivot is normalised (0, 0 = bottom-left).
#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace ss {

class Sprite {
 public:
  static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  // Whole texture.
  static std::shared_ptr<Sprite> Create(TexturePtr texture);
  // Reads the target back into a new texture (needs a running renderer) and covers it all.
  static std::shared_ptr<Sprite> FromRenderTarget(const RenderTarget& target, Vector2 pivot = {0, 0});

  const TexturePtr& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The rectangle as texture coordinates with (0, 0) the top-left of the picture, the
  // order textures are uploaded in (rows from the top).
  Rect uvRect() const;

 private:
  TexturePtr texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_ = 100;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace ss
