#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace ss {

// Four floats worked on at once. Lane by lane these are the same single-precision
// operations, in the same order, as the one-at-a-time code they stand for (square roots
// and divisions are correctly rounded either way), so results are bit for bit the same;
// only the number of instructions drops. Where the target has no vector unit the
// compiler spells them out lane by lane.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

inline Lanes Splat(float v) { return Lanes{v, v, v, v}; }

inline Lanes LoadLanes(const float* p) {
  Lanes l;
  std::memcpy(&l, p, sizeof l);
  return l;
}

inline void StoreLanes(float* p, Lanes l) { std::memcpy(p, &l, sizeof l); }

inline Lanes Sqrt(Lanes v) {
#if defined(__SSE__)
  return _mm_sqrt_ps(v);
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Lane by lane `mask ? a : b`.
inline Lanes Select(LaneMask mask, Lanes a, Lanes b) {
  return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(a) & mask) | (reinterpret_cast<LaneMask>(b) & ~mask));
}

// Four 3D vectors, one per lane.
struct Vector3Lanes {
  Lanes x, y, z;
};

inline Vector3Lanes operator+(const Vector3Lanes& a, const Vector3Lanes& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3Lanes operator-(const Vector3Lanes& a, const Vector3Lanes& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3Lanes operator*(const Vector3Lanes& a, Lanes s) { return {a.x * s, a.y * s, a.z * s}; }
inline Lanes SqrMagnitude(const Vector3Lanes& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline Lanes Dot(const Vector3Lanes& a, const Vector3Lanes& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3Lanes Select(LaneMask mask, const Vector3Lanes& a, const Vector3Lanes& b) {
  return {Select(mask, a.x, b.x), Select(mask, a.y, b.y), Select(mask, a.z, b.z)};
}

}  // namespace ss
