#pragma once
// Clips what is drawn below it (and what can be pressed) to its rect's screen bounds: a
// paged view shows only its current page this way. Each mask costs its own draw.
#include "platform/core/GameObject.h"

namespace ss {

class RectMask final : public Component {
  SS_COMPONENT(RectMask)
};

}  // namespace ss
