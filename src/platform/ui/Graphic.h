#pragma once
// Something the UI draws: an image or a label. Its colour is multiplied by the opacity
// groups above it; a non-interactable control above it adds the disabled look.
//
// The UI system draws graphics through DrawKept: a graphic whose rect, paint and look are
// as they were last frame hands the batch the quads it kept instead of building them
// again, so an unchanged screen costs a copy per quad and an animated element only its own.
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/Affine2D.h"

namespace ss {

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

  // The quads kept from the last draw go to the batch again when neither the rect's
  // layout, the paint nor the look changed since; otherwise Draw runs and its quads are kept.
  void DrawKept(const RectTransform& rect, const UiPaint& paint);
  // How often DrawKept had to run Draw (tests).
  int drawCount() const { return kept_.draws; }

 protected:
  // True when something Draw reads of this graphic (besides the rect and the paint) is not
  // as it was at the last call; each call takes note of what it saw. A graphic that
  // changes every frame keeps this default and is drawn afresh every frame.
  virtual bool LookChanged() { return true; }

 private:
  // A copy starts with nothing kept.
  struct Kept {
    Kept() = default;
    Kept(const Kept&) {}
    Kept& operator=(const Kept&) { return *this; }
    UiDrawList list;
    std::uint64_t layout = 0;  // the rect's layout stamp
    Affine2D canvasToPixels;
    float pixelsPerUnit = 0, alpha = 0;
    bool disabledLook = false;
    bool valid = false;
    int draws = 0;
  };
  Kept kept_;
};

}  // namespace ss
