#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/render/Mesh.h"
#include "skin/RingShape.h"

namespace ss {

// A ring in the shape of an outline mesh (a fluted nozzle profile, say). The outline is
// copied, sorted counter-clockwise and centred on first use and kept for the life of
// its owner: re-sorting per ring would be quadratic work for every ring of every build.
class OutlineRing final : public RingShape {
 public:
  static constexpr float kCapRadius = 0.001f;

  // `outline` is read on the first ring only; later changes (or another mesh) have no
  // effect on this ring shape.
  void Configure(float radius, float radiusMultiplier, const Mesh* outline);

  // L + 1 for an outline of L vertices (the closing vertex repeats vertex 0 with v = 1).
  int VertexCount() const override;
  void Build(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 forward, Vector3 sideVector, float distance,
             bool isHeadCap, bool isTailCap, const RopeRing& out, const Matrix4x4* space = nullptr) override;
  // Note the order: side vector before forward. Throws std::invalid_argument if the
  // outline has no vertices (a broken asset).
  void BuildRingMesh(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 sideVector, Vector3 forward,
                     float distance, bool isHeadCap, bool isTailCap, const RopeRing& out);

  bool cached() const { return cached_; }
  // The sorted copy of the outline, and its centre ((−∞, −∞, −∞) until cached).
  const std::vector<Vector3>& outlineMeshVertices() const { return outlineMeshVertices_; }
  Vector3 outlineHullCenter() const { return outlineHullCenter_; }

 private:
  void CacheOutline(const Mesh& outline);
  Vector3 GetPrevVertexInRing(std::size_t index) const;
  Vector3 GetNextVertexInRing(std::size_t index) const;

  float radius_ = 1;
  float multiplier_ = 1;
  bool cached_ = false;
  std::vector<Vector3> outlineMeshVertices_;
  Vector3 outlineHullCenter_{-INFINITY, -INFINITY, -INFINITY};
  // Fixed per outline, so worked out once with it: the hull normal, and per vertex the
  // unit direction from the centre and the distance to it.
  Vector3 hullForward_;
  std::vector<Vector3> unitOffsets_;
  std::vector<float> offsetLengths_;
  std::vector<float> v_;
  // Placed positions of the ring being built, without its closing vertex.
  std::vector<Vector3> vertexPositions;
};

}  // namespace ss
