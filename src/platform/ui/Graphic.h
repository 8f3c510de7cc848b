#pragma once
// Something the UI draws: an image or a label. Its colour is multiplied by the opacity
// groups above it; a non-interactable control above it adds the disabled look.
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Affine2D.h"

namespace ss {

class Batch2D;
class RectTransform;

// What the UI system hands a graphic when it draws it.
struct UiPaint {
  Batch2D* batch = nullptr;
  Affine2D canvasToPixels;  // canvas units (y up) -> surface pixels (y down)
  float pixelsPerUnit = 1;  // the canvas scale factor
  float alpha = 1;          // product of the opacity groups above
  bool disabledLook = false;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  void SetColor(Color c) { color = c; }
  // Takes part in hit tests (a press on it is the UI's, not the game's).
  bool raycastTarget = true;

  // Colour as drawn: group alpha applied, and 50 % saturation / 60 % opacity under a
  // control that cannot be used.
  static Color Paint(Color c, const UiPaint& paint);
  virtual void Draw(const RectTransform& rect, const UiPaint& paint) = 0;
  // Local point (the rect's own space) that counts as on this graphic.
  virtual bool HitLocal(const RectTransform& rect, Vector2 local) const;
};

}  // namespace ss
