#pragma once
// The cone wall's paint, worked out per texel from the wall's uv: u runs once around the
// wall, v from the tip (0) to the rim (1), so a pattern repeats a whole number of times
// around and closes without a seam. Every pattern is a base (the wafer colour, or a
// gradient from the tip up) with marks over it in the pattern colour or the extra
// colours in turn; speckles are dotted over the lot.
#include "content/ConeModel.h"

namespace ss {

struct ConeWallPaint {
  TexturePtr albedo;
  // The marks alone, lit from within (black elsewhere), for the glow shell; null when the
  // cone does not glow.
  TexturePtr glow;
};

// Texel (0, 0) is the top-left of the picture and samples uv (0, 0), the tip.
inline constexpr int kConeWallTextureWidth = 256;
inline constexpr int kConeWallTextureHeight = 128;

ConeWallPaint PaintConeWall(const WaferConeStyle& style, int width = kConeWallTextureWidth,
                            int height = kConeWallTextureHeight);

}  // namespace ss
