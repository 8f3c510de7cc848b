#pragma once
// Scene-wide lighting values: the ambient colour and fog. The scene builder sets them;
// the developer colour panel changes the fog colour live.
#include "platform/math/Color.h"

namespace ss {

enum class FogMode { Linear, ExponentialSquared };

struct RenderSettings {
  // Added to every lit surface, times its colour: the cool fill of the shop.
  static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1};
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
  static inline FogMode fogMode = FogMode::Linear;
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;
  static inline float fogDensity = 0.01f;  // exponential-squared fog only
};

}  // namespace ss
