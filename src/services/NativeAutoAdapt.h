#pragma once
// Sizes a native-ad placeholder once, a frame after it starts (when its screen has been
// laid out): the largest square that fits 92 % of the screen's width and the room between
// the placeholder's anchored height and the screen's middle.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

namespace ss {

class NativeAutoAdapt final : public Component {
  SS_COMPONENT(NativeAutoAdapt)
 public:
  static constexpr float kWidthShare = 0.92f;
  static constexpr float kHeightShare = 0.5f;

  Ref<RectTransform> rect;      // the placeholder
  Ref<RectTransform> rootRect;  // the enclosing screen
  float maxWidth = 0;
  float maxHeight = 0;

  // Sizes the placeholder now (the frame after it starts does this by itself).
  void Adapt();

 protected:
  void Start() override;

 private:
  Routine AdaptNextFrame();
};

}  // namespace ss
