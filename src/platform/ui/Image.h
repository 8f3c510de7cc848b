#pragma once
// A picture or a shape filling its rect: a sprite, a live render target, or a plain,
// rounded or circular shape drawn by the UI shader's signed distance (crisp at any
// size, and it batches with text and other shapes). Fill amount cuts it horizontally,
// vertically or radially, for bars and countdown rings.
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace ss {

enum class ImageShape { Rectangle, RoundedRect, Circle };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left / Right; vertical: Bottom / Top; radial: the angle it starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image final : public Graphic {
  SS_COMPONENT(Image)

 public:
  SpritePtr sprite;
  // A camera's target drawn live (a picture of a second camera).
  RenderTargetPtr target;
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0;  // canvas units; RoundedRect
  float border = 0;        // > 0: outline only, this wide
  float softness = 0;      // edge blur in canvas units

  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;  // radial only

  // Drop shadow under the shape (clear = none); offset in canvas units, y up.
  Color shadowColor = Color::clear();
  Vector2 shadowOffset{0, -8};
  float shadowSoftness = 16;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Sizes the rect to the sprite's pixel size (or the target's).
  void SetNativeSize();

  void Draw(const RectTransform& rect, const UiPaint& paint) override;
  bool HitLocal(const RectTransform& rect, Vector2 local) const override;

 protected:
  bool LookChanged() override;

 private:
  // Everything Draw reads besides the rect and the paint, compared bit for bit (a value
  // that is only equal, 0 and -0, draws again, harmlessly).
  struct Look {
    const void* objects[4];
    float values[24];
  };
  void DrawRadial(const Rect& r, const Affine2D& toPixels, Color c, float radius, const UiPaint& paint);
  float fillAmount_ = 1;
  Look look_{};
};

}  // namespace ss
