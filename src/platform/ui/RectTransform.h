#pragma once
// The rectangle of a UI element inside its parent's rectangle, as mainstream engines'
// UI does it: anchors (normalised points of the parent, (0, 0) bottom-left), a pivot
// (normalised point of this rect), the anchored position (pivot offset from the anchor
// reference point, y up) and the size delta (size beyond the anchors' span).
//
// The anchored position *is* the object's local position (x, y) and scale / z rotation
// come from its Transform, so move, scale, punch and rotate tweens written for scene
// objects animate UI elements too. The UI system computes `rect` and the map to canvas
// units once a frame, before input is routed and before drawing.
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "platform/ui/Affine2D.h"

namespace ss {

class Canvas;

class RectTransform final : public Component {
  SS_COMPONENT(RectTransform)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // Shortcuts for the common cases.
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
  void SetAnchor(Vector2 point) { anchorMin = anchorMax = point; }
  // Fills the parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Point anchors: the element's size; stretched anchors: the size delta adds to the span.
  void SetSize(Vector2 size) { sizeDelta = size; }

  // Results of the last layout pass: the rect in this element's own space (pivot at the
  // origin, y up), the map from that space to canvas units, and the canvas it is on.
  const Rect& rect() const { return rect_; }
  const Affine2D& localToCanvas() const { return localToCanvas_; }
  Canvas* canvas() const { return canvas_; }
  // Axis-aligned bounds of the rect in canvas units.
  Rect canvasBounds() const;
  // Canvas point inside the rect (false when the element is scaled to nothing).
  bool ContainsCanvasPoint(Vector2 p) const;
  bool CanvasToLocal(Vector2 canvasPoint, Vector2& local) const;

  // Extra scale the UI applies on top of the transform's (the press squash of buttons),
  // kept apart so it never fights a scale tween on the same object.
  float visualScale = 1.0f;

  // Lays this element out inside `parentRect` (the parent's own space) and `parentToCanvas`.
  // An element whose inputs (its own fields, its transform's local values and the parent's
  // results) are as at the last pass keeps its results.
  void Layout(const Rect& parentRect, const Affine2D& parentToCanvas, Canvas* canvas);
  // Root canvases: the rect is the whole canvas.
  void LayoutAsRoot(Vector2 canvasSize, Canvas* canvas);
  // Changes whenever the results change (a value unique among all elements), so what was
  // drawn from a layout can tell it is still current.
  std::uint64_t layoutStamp() const { return stamp_; }
  // How often the results were computed, because an input changed (tests).
  int layoutCount() const { return layoutCount_; }

 private:
  // Everything Layout reads, compared as a whole: plain floats and a pointer, no padding.
  struct Inputs {
    Canvas* canvas;
    float parent[4];
    float parentToCanvas[6];
    float anchorMin[2], anchorMax[2], pivot[2], sizeDelta[2];
    float position[2];
    float rotation[4];
    float scale[2];
    float visualScale;
    float root;  // 1 for a root canvas's rect
  };
  // True when the inputs are as last time; otherwise takes note of them.
  bool SameInputs(const Inputs& in);
  // A new stamp when the results differ from the old ones.
  void StampIfMoved(const Rect& oldRect, const Affine2D& oldMap, const Canvas* oldCanvas);

  Rect rect_;
  Affine2D localToCanvas_;
  Canvas* canvas_ = nullptr;
  Inputs laid_{};
  std::uint64_t stamp_ = 0;
  int layoutCount_ = 0;
};

// The RectTransform of an object (null for objects outside the UI).
inline RectTransform* RectOf(GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }

}  // namespace ss
