#include "skin/CircularRing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "skin/FloatLanes.h"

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
// x, y, z of `v` repeated across the three lane groups of four vertices (12 floats).
struct Pattern {
  Lanes q[3];
  explicit Pattern(Vector3 v) : q{Lanes{v.x, v.y, v.z, v.x}, Lanes{v.y, v.z, v.x, v.y}, Lanes{v.z, v.x, v.y, v.z}} {}
};

Vector3Lanes Gather(const RingPlacement* p, Vector3 RingPlacement::*field, std::size_t a, std::size_t b, std::size_t c,
                    std::size_t d) {
  const Vector3 &va = p[a].*field, &vb = p[b].*field, &vc = p[c].*field, &vd = p[d].*field;
  return {Lanes{va.x, vb.x, vc.x, vd.x}, Lanes{va.y, vb.y, vc.y, vd.y}, Lanes{va.z, vb.z, vc.z, vd.z}};
}

Vector3 Lane(const Vector3Lanes& v, int l) { return {v.x[l], v.y[l], v.z[l]}; }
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
  // threshold the normals are zero, as normalising would give. Without a forward there
  // is no turning, and Fill normalises each offset instead.
  const bool noForward = !(forward.magnitude() > kNormalizeEpsilon);
  const Vector3 worldW = w;
  const float len = w.magnitude();
  const float inv = len > kNormalizeEpsilon ? 1.0f / len : 0.0f;
  const bool cap = isHeadCap || isTailCap;
  Vector3 capNormal = isHeadCap ? -ringDesc.outForward : -ringDesc.inForward;
  // A matrix is linear: taking the ring's centre and its three terms into local space
  // once gives every vertex in local space, instead of converting each one afterwards.
  if (space) {
    pos = space->MultiplyPoint3x4(pos);
    w = space->MultiplyVector(w);
    b = space->MultiplyVector(b);
    c = space->MultiplyVector(c);
    if (cap) capNormal = space->MultiplyVector(capNormal);
  }
  Fill({pos, w, b, c, capNormal, worldW, inv, cap, noForward}, distance, out, space);
}

void CircularRing::BuildRings(std::span<const RingPlacement> placements, std::span<const RopeRing> out,
                              const Matrix4x4* space) {
  // The frame of a ring (a square root and divisions before anything else) is worked
  // out for four rings at once in float lanes, the same steps as BuildRingDefault's.
  const std::size_t count = placements.size();
  frames_.resize(count);
  const RingPlacement* p = placements.data();
  const Lanes zero = Splat(0.0f), eps = Splat(kNormalizeEpsilon);
  for (std::size_t i = 0; i < count; i += 4) {
    const std::size_t a = i, b = std::min(i + 1, count - 1), c = std::min(i + 2, count - 1),
                      d = std::min(i + 3, count - 1);
    auto radius = [&](std::size_t k) { return (p[k].isHeadCap || p[k].isTailCap) ? kCapRadius : radius_; };
    Vector3Lanes w =
        Gather(p, &RingPlacement::sideVector, a, b, c, d) * Lanes{radius(a), radius(b), radius(c), radius(d)};
    const Vector3Lanes forward = Gather(p, &RingPlacement::forward, a, b, c, d);
    const Lanes fm = Sqrt(SqrMagnitude(forward));
    const LaneMask keep = fm > eps;
    const Vector3Lanes f{Select(keep, forward.x / fm, zero), Select(keep, forward.y / fm, zero),
                         Select(keep, forward.z / fm, zero)};
    Vector3Lanes bt{f.y * w.z - f.z * w.y, f.z * w.x - f.x * w.z, f.x * w.y - f.y * w.x};
    Vector3Lanes ct = f * Dot(f, w);
    const Lanes len = Sqrt(SqrMagnitude(w));
    const Lanes inv = Select(len > eps, Splat(1.0f) / len, zero);
    Vector3Lanes pos = Gather(p, &RingPlacement::pos, a, b, c, d);
    const Vector3Lanes worldW = w;
    if (space) {
      const float* m = space->m;
      auto vec = [m](const Vector3Lanes& v) {
        return Vector3Lanes{Splat(m[0]) * v.x + Splat(m[4]) * v.y + Splat(m[8]) * v.z,
                            Splat(m[1]) * v.x + Splat(m[5]) * v.y + Splat(m[9]) * v.z,
                            Splat(m[2]) * v.x + Splat(m[6]) * v.y + Splat(m[10]) * v.z};
      };
      pos = vec(pos) + Vector3Lanes{Splat(m[12]), Splat(m[13]), Splat(m[14])};
      w = vec(w);
      bt = vec(bt);
      ct = vec(ct);
    }
    for (int l = 0; l < 4 && i + static_cast<std::size_t>(l) < count; ++l) {
      const RingPlacement& pl = p[i + static_cast<std::size_t>(l)];
      Frame& fr = frames_[i + static_cast<std::size_t>(l)];
      fr = {Lane(pos, l), Lane(w, l), Lane(bt, l), Lane(ct, l), Vector3(), Lane(worldW, l), inv[l]};
      fr.cap = pl.isHeadCap || pl.isTailCap;
      fr.noForward = keep[l] == 0;
      if (fr.cap) {
        // A cap closes the tube, so it faces away from it rather than outwards.
        Vector3 capNormal = pl.isHeadCap ? -pl.ringDesc->outForward : -pl.ringDesc->inForward;
        fr.capNormal = space ? space->MultiplyVector(capNormal) : capNormal;
      }
    }
  }
  for (std::size_t i = 0; i < count; ++i) Fill(frames_[i], p[i].distance, out[i], space);
}

void CircularRing::Fill(const Frame& frame, float distance, const RopeRing& out, const Matrix4x4* space) const {
  const Vector3 pos = frame.pos, w = frame.w, b = frame.b, c = frame.c;
  const float inv = frame.inv;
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
      const Lanes offset = pw.q[q] * LoadLanes(ct + at) + pb.q[q] * LoadLanes(st + at) + pc.q[q] * LoadLanes(ot + at);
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
  if (frame.cap)
    for (std::size_t k = 0; k < n; ++k) normals[k] = frame.capNormal;
  else if (frame.noForward)
    NormaliseEachOffset(frame.worldW, space, out.normals);
}

void CircularRing::NormaliseEachOffset(Vector3 worldW, const Matrix4x4* space, std::span<Vector3> normals) const {
  // With a zero forward the turn's other two terms vanish and the offset at θ is w cos θ:
  // its length is |w cos θ|, not |w|, so the ring's one reciprocal would leave normals of
  // length |cos θ|. Each is normalised in world space (zero where it vanishes, a quarter
  // turn from w), then taken through the matrix like every other normal.
  for (std::size_t k = 0; k < normals.size(); ++k) {
    const Vector3 n = Vector3::Normalize(worldW * cos_[k]);
    normals[k] = space ? space->MultiplyVector(n) : n;
  }
}

}  // namespace ss
