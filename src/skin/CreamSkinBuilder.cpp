/*
 * Takes one strand through the pipeline: particles are cleaned into a skeleton, the skeleton is
 * described, the ring shape for the mode gives the cross-section, and the assembler fills the
 * mesh. GenerateFrom either does all of it or resumes at the first changed particle, which needs
 * the shape, both matrices and the shown mesh to match what the last completed build recorded. The
 * same record lets SameShapeAndPlace and SameInputsAsLastBuild tell a caller that nothing needs
 * building.
 */
#include "skin/CreamSkinBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ss {

int CreamSkinBuilder::ClampSides(int sides) {
  if (sides < 3) return 3;
  return sides > CircularRing::kMaxSides ? CircularRing::kMaxSides : sides;
}

RingShape& CreamSkinBuilder::SelectRingShape(const CreamSkinShape& shape) {
  switch (shape.RenderMode) {
    case CreamSkinRenderMode::Default:
      circular_.Configure(shape.radius, shape.sides);
      return circular_;
    case CreamSkinRenderMode::Mesh:
      if (!shape.OutlineMesh) throw std::runtime_error("No Outline Mesh was specified for this cream skin.");
      outline_.Configure(shape.radius, shape.outLineMeshRadiusMultiplier, shape.OutlineMesh);
      return outline_;
  }
  throw std::out_of_range("cream skin RenderMode " + std::to_string(static_cast<int>(shape.RenderMode)) +
                          " is out of range (0 = circle, 1 = outline mesh)");
}

MeshPtr CreamSkinBuilder::Generate(CreamSkinShape& shape, std::span<const Vector3> particles,
                                   const Matrix4x4& localToWorld, const Matrix4x4& worldToLocal, MeshPtr shown) {
  return GenerateFrom(shape, particles, localToWorld, worldToLocal, std::move(shown), 0);
}

MeshPtr CreamSkinBuilder::GenerateFrom(CreamSkinShape& shape, std::span<const Vector3> particles,
                                       const Matrix4x4& localToWorld, const Matrix4x4& worldToLocal, MeshPtr shown,
                                       std::size_t particleFrom) {
  // Debug lines are drawn per build, so a debugging skin always builds everything.
  CreamSkinShape clamped = shape;
  clamped.sides = ClampSides(shape.sides);
  // A resumed build keeps the front part of the working lists and of the shown mesh as the last
  // build left them, so whatever shaped that part has to match. A mesh with another id or version
  // fails the test and gets a whole build.
  const bool resumable = hasLastInputs_ && !shape.debugMode && clamped == lastShape_ && shown &&
                         shown->id() == lastMeshId_ && shown->version() == lastMeshVersion_ &&
                         assembler_.canUpdate() &&
                         std::memcmp(localToWorld.m, lastLocalToWorld_.m, sizeof localToWorld.m) == 0 &&
                         std::memcmp(worldToLocal.m, lastWorldToLocal_.m, sizeof worldToLocal.m) == 0;
  // Particles past the last build's count are new whatever the caller says.
  const std::size_t from = resumable ? std::min({particleFrom, lastParticleCount_, particles.size()}) : 0;
  // Cleared before the lists are touched: a null return or a throw further down then leaves no
  // record, and the next call starts from particle 0 instead of resuming on half-updated lists.
  hasLastInputs_ = false;
  hasLastParticles_ = false;
  debugLines_.clear();
  std::size_t pointFrom = 0;
  if (from == 0)
    skeleton_.CleanStrand(particles, shape.longitudinalResolution);
  else
    pointFrom = skeleton_.CleanStrandFrom(particles, shape.longitudinalResolution, from);
  const std::vector<Vector3>& rope = skeleton_.cleanedRope();
  if (rope.size() < 2) return nullptr;
  // Written back before SelectRingShape, which hands shape.sides to the circular ring, and before
  // RememberInputs, so the stored shape holds the clamped value that later comparisons use. A
  // strand that returned null above keeps the caller's number.
  shape.sides = clamped.sides;
  std::size_t entryFrom = 0;
  RopeDescription* description = nullptr;
  if (from == 0) {
    description = &describer_.BuildRopeDescription(rope, localToWorld, shape.capHead, shape.capTail,
                                                   shape.debugMode ? &debugLines_ : nullptr);
  } else {
    // Each stage counts in its own units: the first changed particle gives the first skeleton
    // point to redo, and that gives the first description entry from which UpdateRings works.
    entryFrom = describer_.UpdateRopeDescription(rope, localToWorld, shape.capHead, shape.capTail, pointFrom);
    description = &describer_.description();
  }
  RingShape& ringShape = SelectRingShape(shape);
  auto rings = from == 0 ? assembler_.BuildAllRings(*description, particles.back(), shape.capHead, shape.capTail,
                                                    ringShape, &worldToLocal)
                         : assembler_.UpdateRings(*description, particles.back(), shape.capHead, shape.capTail,
                                                  ringShape, &worldToLocal, entryFrom);
  auto segments = assembler_.GetRopeSegments(rings);
  MeshPtr mesh = assembler_.BuildMesh(worldToLocal, rings, segments, std::move(shown));
  // With 40 particles last time, 45 now and particleFrom 50, `from` is 40 and this records 5.
  lastBuildParticles_ = particles.size() - from;
  RememberInputs(shape, particles, localToWorld);
  lastWorldToLocal_ = worldToLocal;
  lastMeshId_ = mesh->id();
  lastMeshVersion_ = mesh->version();
  return mesh;
}

void CreamSkinBuilder::RememberInputs(const CreamSkinShape& shape, std::span<const Vector3> particles,
                                      const Matrix4x4& localToWorld) {
  lastShape_ = shape;
  // With remembering off the flag stays false, as GenerateFrom cleared it, so
  // SameInputsAsLastBuild cannot match against an older copy.
  if (rememberParticles_) {
    lastParticles_.assign(particles.begin(), particles.end());
    hasLastParticles_ = true;
  }
  lastParticleCount_ = particles.size();
  lastLocalToWorld_ = localToWorld;
  hasLastInputs_ = true;
}

bool CreamSkinBuilder::SameShapeAndPlace(const CreamSkinShape& shape, std::size_t particleCount,
                                         const Matrix4x4& localToWorld) const {
  if (!hasLastInputs_ || shape.debugMode || particleCount != lastParticleCount_) return false;
  CreamSkinShape clamped = shape;
  clamped.sides = ClampSides(shape.sides);
  return clamped == lastShape_ && std::memcmp(localToWorld.m, lastLocalToWorld_.m, sizeof localToWorld.m) == 0;
}

// SameShapeAndPlace has already required equal counts, so the memcmp cannot run past the end of
// lastParticles_.
bool CreamSkinBuilder::SameInputsAsLastBuild(const CreamSkinShape& shape, std::span<const Vector3> particles,
                                             const Matrix4x4& localToWorld) const {
  // Debug lines are drawn per build, so a debugging skin always rebuilds. Sides are
  // compared after clamping: the stored-back value is what the last build used.
  if (!hasLastParticles_ || !SameShapeAndPlace(shape, particles.size(), localToWorld)) return false;
  // Bitwise: equal bits give the equal mesh; "nearly equal" would not.
  return particles.empty() || std::memcmp(particles.data(), lastParticles_.data(), particles.size_bytes()) == 0;
}

}  // namespace ss
