#include "skin/CircularRing.h"

#include <cmath>
#include <cstring>

namespace ss {

void CircularRing::Configure(float radius, int sides) {
  radius_ = radius;
  if (sides == sides_) return;
  sides_ = sides;
  const int step = AngularStep(sides);
  const int n = VertexCountFor(sides);
  cos_.resize(static_cast<std::size_t>(n));
  sin_.resize(static_cast<std::size_t>(n));
  oneMinusCos_.resize(static_cast<std::size_t>(n));
  v_.resize(static_cast<std::size_t>(n));
  cos3_.resize(static_cast<std::size_t>(3 * n));
  sin3_.resize(static_cast<std::size_t>(3 * n));
  oneMinusCos3_.resize(static_cast<std::size_t>(3 * n));
  for (int k = 0; k < n; ++k) {
    // Whole degrees, evaluated in double so quarter turns come out as clean as floats allow.
    double rad = static_cast<double>(k * step) * (3.14159265358979323846 / 180.0);
    auto i = static_cast<std::size_t>(k);
    cos_[i] = static_cast<float>(std::cos(rad));
    sin_[i] = static_cast<float>(std::sin(rad));
    oneMinusCos_[i] = 1.0f - cos_[i];
    v_[i] = static_cast<float>(k) / static_cast<float>(sides);
    for (std::size_t c = 0; c < 3; ++c) {
      cos3_[3 * i + c] = cos_[i];
      sin3_[3 * i + c] = sin_[i];
      oneMinusCos3_[3 * i + c] = oneMinusCos_[i];
    }
  }
}

namespace {
// Four floats worked on at once. Lane by lane these are the same single-precision
// operations in the same order as the one-vertex-at-a-time formula, so the results are
// bit for bit the same; only the number of instructions drops.
using Lanes = float __attribute__((vector_size(16)));

// x, y, z of `v` repeated across the three lane groups of four vertices (12 floats).
struct Pattern {
  Lanes q[3];
  explicit Pattern(Vector3 v)
      : q{Lanes{v.x, v.y, v.z, v.x}, Lanes{v.y, v.z, v.x, v.y}, Lanes{v.z, v.x, v.y, v.z}} {}
};

inline Lanes Load(const float* p) {
  Lanes l;
  std::memcpy(&l, p, sizeof l);
  return l;
}
}  // namespace

void CircularRing::BuildRingDefault(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 forward,
                                    Vector3 sideVector, float distance, bool isHeadCap, bool isTailCap,
                                    const RopeRing& out, const Matrix4x4* space) const {
  const float r = (isHeadCap || isTailCap) ? kCapRadius : radius_;
  Vector3 w = sideVector * r;
  // The offset at angle θ is w turned by θ about the forward axis:
  // w cos θ + (f × w) sin θ + f (f · w)(1 − cos θ). The three terms are fixed per ring.
  const Vector3 f = forward.normalized();
  Vector3 b = Vector3::Cross(f, w);
  Vector3 c = f * Vector3::Dot(f, w);
  // Turning w keeps its length, so every offset of the ring has length |w|: one
  // reciprocal per ring instead of normalising every offset. Below the normalising
  // threshold the normals are zero, as normalising would give.
  const float len = w.magnitude();
  const float inv = len > kNormalizeEpsilon ? 1.0f / len : 0.0f;
  const bool cap = isHeadCap || isTailCap;
  Vector3 capNormal = isHeadCap ? -ringDesc.outForward : -ringDesc.inForward;
  // A matrix is linear: taking the ring's centre and its three terms into local space
  // once gives every vertex in local space, instead of converting each one afterwards.
  if (space) {
    const float* m = space->m;
    auto vec = [m](Vector3 v) {
      return Vector3{m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                     m[2] * v.x + m[6] * v.y + m[10] * v.z};
    };
    pos = vec(pos) + Vector3{m[12], m[13], m[14]};
    w = vec(w);
    b = vec(b);
    c = vec(c);
    if (cap) capNormal = vec(capNormal);
  }
  const std::size_t n = cos_.size();
  Vector3* points = out.points.data();
  Vector2* coords = out.coords.data();
  Vector3* normals = out.normals.data();
  // Whole groups of four vertices go through the float lanes: the points and normals
  // lists are flat runs of x, y, z, so each group is three lane-fulls of each.
  const Pattern pw(w), pb(b), pc(c), pp(pos);
  const Lanes invLanes = {inv, inv, inv, inv};
  const float* ct = cos3_.data();
  const float* st = sin3_.data();
  const float* ot = oneMinusCos3_.data();
  auto* pointBytes = reinterpret_cast<unsigned char*>(points);
  auto* normalBytes = reinterpret_cast<unsigned char*>(normals);
  const std::size_t groupFloats = (n / 4) * 12;
  for (std::size_t g = 0; g < groupFloats; g += 12) {
    for (std::size_t q = 0; q < 3; ++q) {
      const std::size_t at = g + 4 * q;
      const Lanes offset = pw.q[q] * Load(ct + at) + pb.q[q] * Load(st + at) + pc.q[q] * Load(ot + at);
      const Lanes point = pp.q[q] + offset;
      const Lanes normal = offset * invLanes;
      std::memcpy(pointBytes + at * sizeof(float), &point, sizeof point);
      std::memcpy(normalBytes + at * sizeof(float), &normal, sizeof normal);
    }
  }
  for (std::size_t k = groupFloats / 3; k < n; ++k) {
    const float co = cos_[k], si = sin_[k], omc = oneMinusCos_[k];
    Vector3 offset{w.x * co + b.x * si + c.x * omc, w.y * co + b.y * si + c.y * omc, w.z * co + b.z * si + c.z * omc};
    points[k] = pos + offset;
    normals[k] = offset * inv;
  }
  for (std::size_t k = 0; k < n; ++k) coords[k] = {distance, v_[k]};
  // A cap closes the tube, so it faces away from it rather than outwards.
  if (cap)
    for (std::size_t k = 0; k < n; ++k) normals[k] = capNormal;
}

}  // namespace ss
