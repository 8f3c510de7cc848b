/*
 * Turns the button's height into shade opacity: at half of upHeight, alpha is half of maxAlpha.
 */
#include "content/PressShade.h"

#include <algorithm>

#include "platform/ui/Image.h"

namespace ss {

void PressShade::LateUpdate() {
  Image* image = shade.get();
  if (!image || upHeight <= 0) return;
  const float raised = std::clamp(transform().localPosition().y / upHeight, 0.0f, 1.0f);
  image->color.a = maxAlpha * (1 - raised);
}

}  // namespace ss
