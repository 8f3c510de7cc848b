#pragma once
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
  // Writes one ring into `out`, whose lists hold VertexCount() entries.
  virtual void Build(const RopeRingDescription& ringDesc, Vector3 pos, Vector3 forward, Vector3 sideVector,
                     float distance, bool isHeadCap, bool isTailCap, const RopeRing& out) = 0;
};

}  // namespace ss
