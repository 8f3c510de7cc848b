#pragma once
#include <cstddef>
#include <span>

#include "platform/math/Matrix4x4.h"
#include "skin/RopeRing.h"
#include "skin/RopeRingDescription.h"

namespace ss {

// Where one ring of a build goes and how it is oriented: the arguments of one Build.
struct RingPlacement {
  const RopeRingDescription* ringDesc = nullptr;
  Vector3 pos;
  Vector3 forward;
  Vector3 sideVector;
  float distance = 0;
  bool isHeadCap = false;
  bool isTailCap = false;
};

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
  // Builds placement i into out[i] for every placement, as Build would one at a time.
  // A shape may override it to work on several rings at once.
  virtual void BuildRings(std::span<const RingPlacement> placements, std::span<const RopeRing> out,
                          const Matrix4x4* space) {
    for (std::size_t i = 0; i < placements.size(); ++i) {
      const RingPlacement& p = placements[i];
      Build(*p.ringDesc, p.pos, p.forward, p.sideVector, p.distance, p.isHeadCap, p.isTailCap, out[i], space);
    }
  }
};

}  // namespace ss
