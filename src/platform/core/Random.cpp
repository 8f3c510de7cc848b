#include "platform/core/Random.h"

#include <chrono>
#include <cmath>

namespace ss {

void RandomGenerator::InitState(std::uint32_t seed) {
  // Expand the seed with a linear congruential step, as is usual for xorshift seeding.
  st_.s0 = seed;
  st_.s1 = st_.s0 * 1812433253u + 1u;
  st_.s2 = st_.s1 * 1812433253u + 1u;
  st_.s3 = st_.s2 * 1812433253u + 1u;
}

RandomGenerator RandomGenerator::FromClock() {
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
               std::chrono::system_clock::now().time_since_epoch().count();
  return RandomGenerator(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

std::uint32_t RandomGenerator::NextUInt() {
  std::uint32_t t = st_.s0 ^ (st_.s0 << 11);
  st_.s0 = st_.s1;
  st_.s1 = st_.s2;
  st_.s2 = st_.s3;
  st_.s3 = st_.s3 ^ (st_.s3 >> 19) ^ t ^ (t >> 8);
  return st_.s3;
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps the draw unbiased for spans that do not divide 2^32.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r;
  do {
    r = NextUInt();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float RandomGenerator::value() {
  // 23 bits mapped onto [0, 1] inclusive.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 RandomGenerator::insideUnitCircle() {
  // Uniform over the disc's area.
  float angle = value() * 2.0f * Mathf::PI;
  float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

namespace Random {
RandomGenerator& engine() {
  static RandomGenerator g(static_cast<std::uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  return g;
}
}  // namespace Random

}  // namespace ss
