#pragma once
// Scene-wide lighting values: the ambient colour and fog. Each engine has its own (in its
// render module); loading a scene puts them back to these defaults before the scene's
// builder sets its own. The developer colour panel changes the fog colour live.
#include "platform/math/Color.h"

namespace ss {

enum class FogMode { Linear, ExponentialSquared };

struct RenderSettings {
  // Added to every lit surface, times its colour: the cool fill of the shop.
  Color ambientLight{0.42f, 0.45f, 0.52f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::Linear;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  float fogDensity = 0.01f;  // exponential-squared fog only

  // The current engine's settings (its render module is made on first use).
  static RenderSettings& Get();
};

}  // namespace ss
