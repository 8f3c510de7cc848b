#pragma once
#include "platform/math/Matrix4x4.h"
#include "skin/RopeRing.h"
#include "skin/RopeRingDescription.h"

namespace ss {

// The cross-section of the tube. Every ring of one build has the same vertex count, so
// consecutive rings can be joined quad by quad.
class RingShape {
 public:
  virtual ~RingShape() = default;
  // Vertices of every ring this shape builds with its current settings.
  virtual int VertexCount() const = 0;
  // Writes one ring into `out`, whose lists hold VertexCount() entries. With `space` the
  // ring comes out already taken through that world-to-local matrix (points with
  // translation, normals without, not normalised again), as if converted afterwards.
  virtual void Build(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 forward, Vector3 sideVector,
                     float distance, bool isHeadCap, bool isTailCap, const RopeRing& out,
                     const Matrix4x4* space = nullptr) = 0;
};

}  // namespace ss
