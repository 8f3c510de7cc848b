#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace ss {

Color Graphic::Paint(Color c, const UiPaint& paint) {
  if (paint.disabledLook) {
    // Half the saturation, keeping luminance, then 60 % opacity.
    // Seam: this greys the tint only; a coloured sprite keeps its texture's saturation
    // until the UI shader takes a saturation factor per vertex.
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    c = {grey + (c.r - grey) * 0.5f, grey + (c.g - grey) * 0.5f, grey + (c.b - grey) * 0.5f, c.a * 0.6f};
  }
  c.a *= paint.alpha;
  return c;
}

bool Graphic::HitLocal(const RectTransform& rect, Vector2 p) const {
  const Rect& r = rect.rect();
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

}  // namespace ss
