/*
 * Turns anchors, pivot, size delta and the object's local transform into a rect in the element's
 * own space and a map from there to canvas units. Layout needs the parent's finished rect and map,
 * so parents go first, starting from LayoutAsRoot. Both skip the work when a snapshot of their
 * inputs is unchanged, and renew the stamp only when the results differ. The bounds and hit
 * queries read those stored results, so field changes show there only after the next layout.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstring>

namespace ss {

Vector2 RectTransform::anchoredPosition() const {
  Vector3 p = transform().localPosition();
  return {p.x, p.y};
}

// Keeps the local z, which the layout does not use.
void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector3 old = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, old.z});
}

// With left 10, right 30, a centred pivot and a parent 200 wide, the size delta is -40 and the x
// offset -10: the rect is 160 wide and runs from 10 to 170.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(left + right), -(bottom + top)};
  // The pivot offset keeps the insets exact whatever the pivot.
  SetAnchoredPosition({left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y});
}

namespace {
std::uint64_t gLayoutStamps = 0;  // the UI runs on the main thread
}  // namespace

// Stores the new inputs at once, so a caller that gets false must go on to compute the results.
bool RectTransform::SameInputs(const Inputs& in) {
  // Compared bit for bit: a value that is only equal (0 and -0) is laid out again, harmlessly.
  if (layoutCount_ > 0 && std::memcmp(&in, &laid_, sizeof in) == 0) return true;
  laid_ = in;
  ++layoutCount_;
  return false;
}

void RectTransform::StampIfMoved(const Rect& oldRect, const Affine2D& oldMap, const Canvas* oldCanvas) {
  const bool same = oldCanvas == canvas_ && std::memcmp(&oldRect, &rect_, sizeof oldRect) == 0 &&
                    std::memcmp(&oldMap, &localToCanvas_, sizeof oldMap) == 0;
  // Stamps start at 1, so 0 marks an element not laid out yet; its first layout gets a stamp even
  // if the results equal the defaults.
  if (!same || stamp_ == 0) stamp_ = ++gLayoutStamps;
}

void RectTransform::Layout(const Rect& parent, const Affine2D& parentToCanvas, Canvas* canvas) {
  const Transform& t = transform();
  const Vector3 p = t.localPosition();
  const Quaternion q = t.localRotation();
  const Vector3 s = t.localScale();
  // Any further value Layout comes to read must be added here, or a change to it alone would keep
  // the old results.
  const Inputs in{canvas,
                  {parent.x, parent.y, parent.width, parent.height},
                  {parentToCanvas.a, parentToCanvas.b, parentToCanvas.c, parentToCanvas.d, parentToCanvas.tx,
                   parentToCanvas.ty},
                  {anchorMin.x, anchorMin.y},
                  {anchorMax.x, anchorMax.y},
                  {pivot.x, pivot.y},
                  {sizeDelta.x, sizeDelta.y},
                  {p.x, p.y},
                  {q.x, q.y, q.z, q.w},
                  {s.x, s.y},
                  visualScale,
                  0};
  if (SameInputs(in)) return;
  const Rect oldRect = rect_;
  const Affine2D oldMap = localToCanvas_;
  const Canvas* oldCanvas = canvas_;
  canvas_ = canvas;
  const Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  const Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  const Vector2 span = aMax - aMin;
  const Vector2 size = span + sizeDelta;
  // The pivot picks the reference point within the anchors' span; with both anchors at one point
  // the span is zero and the position counts from that point.
  const Vector2 pivotInParent = aMin + Vector2::Scale(span, pivot) + Vector2(p.x, p.y);
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // Most elements are not rotated; skip the Euler conversion for them.
  const float degrees = (q.x == 0 && q.y == 0 && q.z == 0) ? 0.0f : t.localEulerAngles().z;
  localToCanvas_ = parentToCanvas * Affine2D::TRS(pivotInParent, degrees, Vector2(s.x, s.y) * visualScale);
  StampIfMoved(oldRect, oldMap, oldCanvas);
}

void RectTransform::LayoutAsRoot(Vector2 canvasSize, Canvas* canvas) {
  // The object's own position, rotation and scale stay zero here because a root ignores them; the
  // final 1 keeps this snapshot distinct from one made by Layout.
  const Inputs in{canvas, {canvasSize.x, canvasSize.y, 0, 0}, {}, {}, {}, {pivot.x, pivot.y}, {}, {}, {}, {}, 0, 1};
  if (SameInputs(in)) return;
  const Rect oldRect = rect_;
  const Affine2D oldMap = localToCanvas_;
  const Canvas* oldCanvas = canvas_;
  canvas_ = canvas;
  // A root canvas covers the screen: pivot at its centre, no offset, scale 1.
  rect_ = {-pivot.x * canvasSize.x, -pivot.y * canvasSize.y, canvasSize.x, canvasSize.y};
  // Puts the canvas origin at the bottom-left corner: at width 1920 and pivot 0.5, local -960 to
  // 960 maps to 0 to 1920.
  localToCanvas_ = Affine2D::Translate({pivot.x * canvasSize.x, pivot.y * canvasSize.y});
  StampIfMoved(oldRect, oldMap, oldCanvas);
}

Rect RectTransform::canvasBounds() const {
  // All four corners are needed, since under rotation any of them can be the outermost.
  const Vector2 p[4] = {localToCanvas_.Apply({rect_.xMin(), rect_.yMin()}),
                        localToCanvas_.Apply({rect_.xMax(), rect_.yMin()}),
                        localToCanvas_.Apply({rect_.xMax(), rect_.yMax()}),
                        localToCanvas_.Apply({rect_.xMin(), rect_.yMax()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

// Leaves `local` untouched when the map has no inverse, as at zero scale.
bool RectTransform::CanvasToLocal(Vector2 canvasPoint, Vector2& local) const {
  Affine2D inv;
  if (!localToCanvas_.Inverse(inv)) return false;
  local = inv.Apply(canvasPoint);
  return true;
}

bool RectTransform::ContainsCanvasPoint(Vector2 p) const {
  Vector2 local;
  if (!CanvasToLocal(p, local)) return false;
  // Closed on every edge, so a press exactly on a border still counts.
  return local.x >= rect_.xMin() && local.x <= rect_.xMax() && local.y >= rect_.yMin() && local.y <= rect_.yMax();
}

}  // namespace ss
