#pragma once
#include <cstdint>
#include <span>

namespace ss {

// The band of quads between two consecutive rings, four indices per quad; a slice of
// the build's index list.
struct RopeSegment {
  std::span<std::uint32_t> indices;
};

}  // namespace ss
