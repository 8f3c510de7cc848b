#pragma once
#include <cstdint>

namespace ss {

// Cross-section of a cream tube: a circle, or the outline of a designer mesh (a fluted
// nozzle profile). Stored as int32 because designer data may carry values outside the
// two known ones; the builder rejects those with an error instead of guessing.
enum class CreamSkinRenderMode : std::int32_t {
  Default = 0,
  Mesh = 1,
};

}  // namespace ss
