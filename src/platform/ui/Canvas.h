#pragma once
// A screen-space canvas: its subtree is laid out at the reference resolution (1080 × 1920
// portrait) and scaled to the window, never letterboxed: the canvas always covers the
// whole window, and the scale mode decides which axis keeps the reference size.
// Canvases draw by sorting order (ties: the order they were enabled in); a canvas nested
// in another with `overrideSorting` draws as its own layer at its own order.
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"

namespace ss {

enum class CanvasScaleMode {
  // Scale by a blend (in log space) of width ratio and height ratio: match 0 = width, 1 = height.
  MatchWidthOrHeight,
  // The reference frame always fits whole; the canvas grows along the extra axis.
  Expand,
};

class Canvas final : public Component {
  SS_COMPONENT(Canvas)

 public:
  int sortingOrder = 0;
  // Nested canvases only: draw at this canvas's own sorting order.
  bool overrideSorting = false;
  Vector2 referenceResolution{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0;

  // Pixels per canvas unit on a surface of this size.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  // Size in canvas units of a surface of this size.
  Vector2 CanvasSizeFor(int screenWidth, int screenHeight) const;

  // True when this canvas starts its own drawing layer.
  bool isLayerRoot() const;
  // Values of the last layout pass.
  float scaleFactor() const { return scaleFactor_; }
  Vector2 size() const { return size_; }
  // Order among canvases of equal sorting order.
  std::uint64_t enableSequence() const { return enableSequence_; }
  Canvas* rootCanvas();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  float scaleFactor_ = 1;
  Vector2 size_{1080, 1920};
  std::uint64_t enableSequence_ = 0;
};

}  // namespace ss
