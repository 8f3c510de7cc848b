/*
 * Builds sprites over a whole texture, a part of one or a picture read back from a render target,
 * and turns their pixel rectangles into texture coordinates.
 */
#include "platform/render/Sprite.h"

#include "platform/log/Log.h"
#include "platform/render/Graphics.h"

namespace ss {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture) {
  // Measured before the next statement moves the texture away; a null texture gets a default Rect.
  Rect r = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Rect();
  return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::FromRenderTarget(const RenderTarget& target, Vector2 pivot) {
  auto texture = std::make_shared<Texture2D>(target.width(), target.height());
  if (Graphics* g = Graphics::current())
    g->ReadPixels(&target, 0, 0, target.width(), target.height(), *texture, 0, 0);
  else
    Log::Warning("Sprite::FromRenderTarget: no renderer is running; the picture stays empty");
  return Create(texture, Rect(0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())), pivot);
}

// Flips y, because rect_ counts from the bottom: in a 100 by 200 texture, rect (10, 20, 30, 40)
// gives (0.1, 0.7, 0.3, 0.2). With no texture, or one without pixels, the result is the full unit
// square.
Rect Sprite::uvRect() const {
  if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {rect_.x / w, 1.0f - (rect_.y + rect_.height) / h, rect_.width / w, rect_.height / h};
}

}  // namespace ss
