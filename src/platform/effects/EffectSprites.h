#pragma once
// Pictures the effects tint: white shapes with straight alpha, drawn by code once per
// process (plain data; each renderer uploads them once).
#include "platform/render/Sprite.h"

namespace ss::effects {

// A four-pointed glint with a soft halo: sparkles, shines.
const SpritePtr& TwinkleSprite();
// A soft round glow, bright in the middle.
const SpritePtr& GlowSprite();

}  // namespace ss::effects
