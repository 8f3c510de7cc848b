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

namespace ss {

namespace {
bool SameMap(const Affine2D& x, const Affine2D& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

void Graphic::DrawKept(const RectTransform& rect, const UiPaint& paint) {
  const bool lookChanged = LookChanged();  // always asked: it takes note of the look
  Kept& k = kept_;
  if (k.valid && !lookChanged && k.layout == rect.layoutStamp() && k.alpha == paint.alpha &&
      k.disabledLook == paint.disabledLook && k.pixelsPerUnit == paint.pixelsPerUnit &&
      SameMap(k.canvasToPixels, paint.canvasToPixels)) {
    paint.batch->Replay(k.list);
    return;
  }
  k.list.clear();
  k.valid = false;
  struct Recording {
    Batch2D& batch;
    ~Recording() { batch.Record(nullptr); }
  } recording{*paint.batch};
  paint.batch->Record(&k.list);
  ++k.draws;
  Draw(rect, paint);
  k.layout = rect.layoutStamp();
  k.canvasToPixels = paint.canvasToPixels;
  k.pixelsPerUnit = paint.pixelsPerUnit;
  k.alpha = paint.alpha;
  k.disabledLook = paint.disabledLook;
  k.valid = true;
}

}  // namespace ss
