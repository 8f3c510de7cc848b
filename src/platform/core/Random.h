#pragma once
// The engine's random generator (xorshift128, deterministic per seed) with state save,
// reseed and restore, and a separate generator type for clock-seeded shuffles.
#include <cstdint>

#include "platform/math/Vector.h"

namespace ss {

class RandomGenerator {
 public:
  struct State {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const State&) const = default;
  };
  explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }
  // Seeded from the clock, for shuffles that should differ run to run.
  static RandomGenerator FromClock();

  void InitState(std::uint32_t seed);
  State state() const { return st_; }
  void SetState(State s) { st_ = s; }

  std::uint32_t NextUInt();
  // Uniform integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform real in [min, max] (both ends reachable).
  float Range(float min, float max);
  // Uniform in [0, 1].
  float value();
  Vector2 insideUnitCircle();

 private:
  State st_;
};

// The engine generator shared by the whole game.
namespace Random {
using State = RandomGenerator::State;
RandomGenerator& engine();
inline void InitState(std::uint32_t seed) { engine().InitState(seed); }
inline State state() { return engine().state(); }
inline void SetState(State s) { engine().SetState(s); }
inline int Range(int min, int max) { return engine().Range(min, max); }
inline float Range(float min, float max) { return engine().Range(min, max); }
inline float value() { return engine().value(); }
inline Vector2 insideUnitCircle() { return engine().insideUnitCircle(); }
}  // namespace Random

}  // namespace ss
