#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "skin/RingShape.h"
#include "skin/RopeDescription.h"
#include "skin/RopeRing.h"
#include "skin/RopeSegment.h"

namespace ss {

// Stages 3 and 4 of the skin build: one ring per ring description, bands of quads
// between consecutive rings, and the result poured into the shown mesh in the skin
// object's local space.
//
// The rings are written straight into the assembly lists, back to back, so the
// concatenation the mesh needs exists as soon as the last ring is built. The lists stay
// the assembler's from build to build, so a build that changes only the rings from some
// index on rewrites only those, and copies only those into the mesh (which is told where
// its data started to change, for the upload). Once the tube stops growing nothing is
// allocated.
class TubeAssembler {
 public:
  // One ring per entry of the description, laid out as the ring table says: the first at
  // its out-position (a head cap if `capHead`), the interior ones at their middle, the last
  // at the strand's last raw particle (a tail cap if `capTail`).
  // With `space` the rings are made directly in that local space, and BuildMesh then
  // has nothing left to convert.
  std::span<const RopeRing> BuildAllRings(const RopeDescription& ropeDescription, Vector3 lastParticle, bool capHead,
                                          bool capTail, RingShape& shape, const Matrix4x4* space = nullptr);
  // The same rings when the description's entries before `fromEntry` are the last
  // build's, made with the same shape, caps and space: only the rings from there on (and
  // always the last one, which sits at the last particle) are built again.
  std::span<const RopeRing> UpdateRings(const RopeDescription& ropeDescription, Vector3 lastParticle, bool capHead,
                                        bool capTail, RingShape& shape, const Matrix4x4* space, std::size_t fromEntry);
  // Whether the lists hold the last build's rings, in local space, as its mesh got them:
  // the ground UpdateRings stands on.
  bool canUpdate() const { return canUpdate_; }

  // Four indices per quad, ring i vertex j to ring i + 1; the last quad of a band closes
  // it back to vertex 0. Needs rings of equal size (every shape guarantees it per build).
  // The list depends only on the ring count and size, so bands the list already holds
  // from an earlier build are kept and only the new ones are written.
  std::span<const RopeSegment> GetRopeSegments(std::span<const RopeRing> rings);

  // Fills `shown` (or a new mesh when there is none) with the rings and segments, in the
  // local space given by `worldToLocal`, and returns it. Rings and segments made by this
  // assembler are already in place; others are copied in first. Afterwards the rings'
  // and segments' lists belong to the mesh and are in local space.
  MeshPtr BuildMesh(const Matrix4x4& worldToLocal, std::span<const RopeRing> rings,
                    std::span<const RopeSegment> segments, MeshPtr shown);

  // World to local, in place: points with translation, rotation and scale; vectors with
  // rotation and scale only, not normalised again.
  static void ConvertToSpacePoints(const Matrix4x4& worldToLocal, std::span<Vector3> points);
  static void ConvertToSpaceVectors(const Matrix4x4& worldToLocal, std::span<Vector3> vectors);

  std::span<const RopeRing> ropeRings() const { return _ropeRings; }
  bool ringsInLocalSpace() const { return ringsInLocalSpace_; }
  std::span<const RopeSegment> segments() const { return _segments; }

 private:
  static void ConvertInPlace(const Matrix4x4& worldToLocal, std::vector<Vector3>& points,
                             std::vector<Vector3>& normals);
  std::span<const RopeRing> Rings(const RopeDescription& ropeDescription, Vector3 lastParticle, bool capHead,
                                  bool capTail, RingShape& shape, const Matrix4x4* space, std::size_t fromRing);

  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<Vector2> _coords;
  std::vector<std::uint32_t> _indices;
  std::vector<RopeRing> _ropeRings;
  // Scratch: this build's ring table, handed to the ring shape in one go.
  std::vector<RingPlacement> placements_;
  std::vector<RopeSegment> _segments;

  // Whether this build's rings were made in local space already.
  bool ringsInLocalSpace_ = false;
  bool canUpdate_ = false;
  // What _indices holds: bands of quads for rings of `sides` vertices.
  struct IndexContent {
    std::size_t bands = 0, sides = 0;
  };
  IndexContent ourIndices_;
  // Where this build's vertices and indices start to differ from the last build's.
  std::size_t changedVertex_ = 0, changedIndex_ = 0;
  // The lists' storage the ring and band spans point into.
  const void* spannedVertices_ = nullptr;
  const void* spannedIndices_ = nullptr;
  std::size_t spannedRings_ = 0, spannedBands_ = 0, spannedSize_ = 0;
  // The mesh the last build filled, as it left it, and the sizes it gave it.
  std::uint64_t lastMeshId_ = 0, lastMeshVersion_ = 0;
  std::size_t meshVertices_ = 0, meshIndices_ = 0;
};

}  // namespace ss
