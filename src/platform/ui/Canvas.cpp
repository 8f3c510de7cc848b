/*
 * Computes a canvas's scale and size for a given surface, finds its place among nested canvases,
 * and registers it with the UiSystem while enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiSystem.h"

namespace ss {

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(std::max(screenWidth, 1)) / referenceResolution.x;
  const float h = static_cast<float>(std::max(screenHeight, 1)) / referenceResolution.y;
  if (scaleMode == CanvasScaleMode::Expand) return std::min(w, h);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Ratios 0.5 and 2 at match 0.5 give 1, where a plain average would give 1.25.
  return std::exp2(std::log2(w) * (1 - t) + std::log2(h) * t);
}

Vector2 Canvas::CanvasSizeFor(int screenWidth, int screenHeight) const {
  const float s = ScaleFactorFor(screenWidth, screenHeight);
  return {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s};
}

bool Canvas::isLayerRoot() const {
  GameObject* parent = gameObject()->parentObject();
  return overrideSorting || !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Keeps overwriting root on the way up, so the outermost canvas wins.
  for (GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::OnEnable() { UiSystem::Get().AddCanvas(this); }
void Canvas::OnDisable() {
  // Find, not Get, so disabling during shutdown does not need a live UiSystem.
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

}  // namespace ss
