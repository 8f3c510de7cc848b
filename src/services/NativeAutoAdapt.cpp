/*
 * Puts the sizing off by one frame through a coroutine, then derives a square from the root's
 * rectangle and the placeholder's anchored height.
 */
#include "services/NativeAutoAdapt.h"

#include <algorithm>

namespace ss {

void NativeAutoAdapt::Start() { StartCoroutine(AdaptNextFrame()); }

Routine NativeAutoAdapt::AdaptNextFrame() {
  co_await NextFrame();
  Adapt();
}

void NativeAutoAdapt::Adapt() {
  RectTransform* placeholder = rect.get();
  RectTransform* root = rootRect.get();
  if (!placeholder || !root) return;
  maxWidth = root->rect().width * kWidthShare;
  // A root 1000 high with y at 100 leaves 500 - 100 = 400.
  maxHeight = root->rect().height * kHeightShare - placeholder->anchoredPosition().y;
  const float side = std::min(maxWidth, maxHeight);
  placeholder->SetSize({side, side});
}

}  // namespace ss
