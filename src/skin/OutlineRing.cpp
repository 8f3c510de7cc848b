#include "skin/OutlineRing.h"

#include <stdexcept>

#include "skin/OutlineHull.h"

namespace ss {

void OutlineRing::Configure(float radius, float radiusMultiplier, const Mesh* outline) {
  radius_ = radius;
  multiplier_ = radiusMultiplier;
  if (!cached_ && outline) CacheOutline(*outline);
}

int OutlineRing::VertexCount() const {
  if (outlineMeshVertices_.empty()) return 0;
  return static_cast<int>(outlineMeshVertices_.size()) + 1;
}

void OutlineRing::CacheOutline(const Mesh& outline) {
  cached_ = true;
  outlineMeshVertices_ = outline.vertices();
  if (outlineMeshVertices_.empty()) return;
  OutlineHull::SortVertices(outlineMeshVertices_);
  outlineHullCenter_ = OutlineHull::GetHullCenter(outlineMeshVertices_);
  hullForward_ = OutlineHull::CalculateHullForwardVector(outlineMeshVertices_, outlineHullCenter_);
  // A degenerate outline has no plane of its own; we take it as drawn in its XY plane,
  // the way outlines are authored, so it still faces along the rope.
  if (hullForward_ == Vector3::zero()) hullForward_ = Vector3::forward();
  const std::size_t n = outlineMeshVertices_.size();
  unitOffsets_.resize(n);
  offsetLengths_.resize(n);
  v_.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    Vector3 d = outlineMeshVertices_[k] - outlineHullCenter_;
    unitOffsets_[k] = d.normalized();
    offsetLengths_[k] = d.magnitude();
    v_[k] = static_cast<float>(k) / static_cast<float>(n);
  }
  vertexPositions.reserve(n);
}

void OutlineRing::Build(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 forward, Vector3 sideVector,
                        float distance, bool isHeadCap, bool isTailCap, const RopeRing& out, const Matrix4x4* space) {
  BuildRingMesh(ringDesc, pos, sideVector, forward, distance, isHeadCap, isTailCap, out);
  if (!space) return;
  // Converted while the ring is still in the cache.
  for (Vector3& p : out.points) p = space->MultiplyPoint3x4(p);
  for (Vector3& n : out.normals) n = space->MultiplyVector(n);
}

Vector3 OutlineRing::GetPrevVertexInRing(std::size_t index) const {
  return index == 0 ? vertexPositions.back() : vertexPositions[index - 1];
}

Vector3 OutlineRing::GetNextVertexInRing(std::size_t index) const {
  return index + 1 == vertexPositions.size() ? vertexPositions[0] : vertexPositions[index + 1];
}

void OutlineRing::BuildRingMesh(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 sideVector, Vector3 forward,
                                float distance, bool isHeadCap, bool isTailCap, const RopeRing& out) {
  if (outlineMeshVertices_.empty())
    throw std::invalid_argument(
        "The Outline Mesh of this cream skin has no vertices; give it a closed loop of points.");
  const std::size_t n = outlineMeshVertices_.size();
  // Lay the outline's plane across the rope, then turn its vertex 0 onto the side vector.
  Quaternion q1 = Quaternion::FromToRotation(hullForward_, forward);
  Quaternion q2 = Quaternion::FromToRotation(q1 * unitOffsets_[0], sideVector.normalized());
  Quaternion q = q2 * q1;
  const float r = (isHeadCap || isTailCap) ? kCapRadius : radius_;
  const float scale = r * multiplier_;

  vertexPositions.clear();
  for (std::size_t k = 0; k < n; ++k) {
    Vector3 p = pos + (q * unitOffsets_[k]) * (scale * offsetLengths_[k]);
    out.points[k] = p;
    out.coords[k] = {distance, v_[k]};
    vertexPositions.push_back(p);
  }
  out.points[n] = out.points[0];
  out.coords[n] = {distance, 1.0f};

  if (isHeadCap || isTailCap) {
    Vector3 capNormal = isHeadCap ? -ringDesc.outForward : -ringDesc.inForward;
    for (std::size_t k = 0; k <= n; ++k) out.normals[k] = capNormal;
    return;
  }
  // Outward normal of the loop at each vertex: across the chord through its neighbours.
  for (std::size_t k = 0; k < n; ++k)
    out.normals[k] = Vector3::Cross((GetNextVertexInRing(k) - GetPrevVertexInRing(k)).normalized(), forward);
  out.normals[n] = out.normals[0];
}

}  // namespace ss
