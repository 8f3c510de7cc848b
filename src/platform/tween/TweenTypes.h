#pragma once
// Small value types shared by the tween handles, the factory functions and the engine.
#include <cstdint>

namespace ss {

// What happens when a loop of a tween ends and another follows.
enum class LoopType : unsigned char {
  Restart,      // jump back to the start value and play forward again
  Yoyo,         // play backwards to the start value, then forwards, ...
  Incremental,  // each loop continues from where the last ended (end − start added per loop)
};

// How a rotation tween reaches its end angles.
enum class RotateMode : unsigned char {
  Shortest,   // the shortest arc between the start and end orientation (never more than half a turn)
  FullTurns,  // the Euler angles themselves are tweened, so 0 → 810 turns two and a quarter times
};

// Weak handle data: a slot of the tween engine plus the serial of the tween created in it.
// Serials are unique within a run, so a handle outliving its tween (or its engine) never
// reaches a later tween that reused the slot.
struct TweenId {
  std::uint32_t slot = 0;
  std::uint32_t serial = 0;  // 0: no tween
  bool operator==(const TweenId&) const = default;
};

}  // namespace ss
