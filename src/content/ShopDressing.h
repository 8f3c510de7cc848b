#pragma once
// The shop's dressing, one piece per shop upgrade, built from primitives and placed where
// the home screen leaves the room in view (the UI's columns and frames cover the rest):
// a plant at the back of the counter's left, a pendant lamp over it, a chalk menu on an
// easel beside the plant, bunting across the window, a neon soft-serve on the left wall,
// a sprinkle jar on the counter's right. All hidden until bought, in the order returned.
#include <vector>

#include "platform/core/GameObject.h"

namespace ss {

// `wallZ`: the room's wall, the pieces on it hang just in front.
std::vector<GameObject*> BuildShopDressing(GameObject* shop, float wallZ);

}  // namespace ss
