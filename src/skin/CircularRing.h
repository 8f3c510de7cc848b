#pragma once
#include <vector>

#include "skin/RingShape.h"

namespace ss {

// A circular ring of `sides` segments. The angular step is a whole number of degrees
// (360 / sides, remainder dropped), and the ring runs from 0° up to and including 360°
// where that lands, so the last vertex repeats the first and carries v = 1: the texture
// seam. The sines and cosines of the steps are shared by every ring and kept until the
// side count changes.
class CircularRing final : public RingShape {
 public:
  // Cap rings shrink to this radius instead of the tube's.
  static constexpr float kCapRadius = 0.001f;
  // A step must stay at least one degree for the ring to end.
  static constexpr int kMaxSides = 360;

  // `sides` must be in [1, kMaxSides].
  void Configure(float radius, int sides);
  static int AngularStep(int sides) { return 360 / sides; }
  static int VertexCountFor(int sides) { return 360 / AngularStep(sides) + 1; }

  int VertexCount() const override { return static_cast<int>(cos_.size()); }
  void Build(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 forward, Vector3 sideVector, float distance,
             bool isHeadCap, bool isTailCap, const RopeRing& out, const Matrix4x4* space = nullptr) override {
    BuildRingDefault(ringDesc, pos, forward, sideVector, distance, isHeadCap, isTailCap, out, space);
  }
  void BuildRingDefault(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 forward, Vector3 sideVector,
                        float distance, bool isHeadCap, bool isTailCap, const RopeRing& out,
                        const Matrix4x4* space = nullptr) const;
  // The frames of four rings at a time, then each ring's vertices.
  void BuildRings(std::span<const RingPlacement> placements, std::span<const RopeRing> out,
                  const Matrix4x4* space) override;

  float radius() const { return radius_; }
  int sides() const { return sides_; }

 private:
  // What one ring needs besides the shared tables: its centre, the three terms of the
  // turned offset, the normals' scale and, for a cap, the one normal of all its vertices.
  // A ring without a forward also keeps its world side offset (see NormaliseEachOffset).
  struct Frame {
    Vector3 pos, w, b, c, capNormal, worldW;
    float inv = 0;
    bool cap = false;
    bool noForward = false;
  };
  void Fill(const Frame& frame, float distance, const RopeRing& out, const Matrix4x4* space) const;
  // Normals of a ring with no forward: each offset normalised on its own.
  void NormaliseEachOffset(Vector3 worldW, const Matrix4x4* space, std::span<Vector3> normals) const;

  float radius_ = 1;
  int sides_ = 0;
  // Per vertex k at angle k × step: cos, sin, 1 − cos and v = k / sides.
  std::vector<float> cos_, sin_, oneMinusCos_, v_;
  // The same cos, sin and 1 − cos repeated for x, y and z of each vertex, so a ring's
  // offsets are worked out as one flat run of floats laid out like the vertex list itself,
  // four lanes at a time, with no shuffling between the table and the output.
  std::vector<float> cos3_, sin3_, oneMinusCos3_;
  // Scratch of BuildRings: one frame per ring.
  std::vector<Frame> frames_;
};

}  // namespace ss
