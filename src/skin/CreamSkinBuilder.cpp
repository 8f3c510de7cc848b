#include "skin/CreamSkinBuilder.h"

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
  hasLastInputs_ = false;
  debugLines_.clear();
  const std::vector<Vector3>& rope = skeleton_.CleanStrand(particles, shape.longitudinalResolution);
  if (rope.size() < 2) return nullptr;
  shape.sides = ClampSides(shape.sides);
  RopeDescription& description = describer_.BuildRopeDescription(rope, localToWorld, shape.capHead, shape.capTail,
                                                                 shape.debugMode ? &debugLines_ : nullptr);
  RingShape& ringShape = SelectRingShape(shape);
  auto rings =
      assembler_.BuildAllRings(description, particles.back(), shape.capHead, shape.capTail, ringShape, &worldToLocal);
  auto segments = assembler_.GetRopeSegments(rings);
  MeshPtr mesh = assembler_.BuildMesh(worldToLocal, rings, segments, std::move(shown));
  RememberInputs(shape, particles, localToWorld);
  return mesh;
}

void CreamSkinBuilder::RememberInputs(const CreamSkinShape& shape, std::span<const Vector3> particles,
                                      const Matrix4x4& localToWorld) {
  lastShape_ = shape;
  lastParticles_.assign(particles.begin(), particles.end());
  lastLocalToWorld_ = localToWorld;
  hasLastInputs_ = true;
}

bool CreamSkinBuilder::SameInputsAsLastBuild(const CreamSkinShape& shape, std::span<const Vector3> particles,
                                             const Matrix4x4& localToWorld) const {
  // Debug lines are drawn per build, so a debugging skin always rebuilds. Sides are
  // compared after clamping: the stored-back value is what the last build used.
  if (!hasLastInputs_ || shape.debugMode) return false;
  CreamSkinShape clamped = shape;
  clamped.sides = ClampSides(shape.sides);
  if (!(clamped == lastShape_)) return false;
  if (particles.size() != lastParticles_.size()) return false;
  // Bitwise: equal bits give the equal mesh; "nearly equal" would not.
  if (std::memcmp(localToWorld.m, lastLocalToWorld_.m, sizeof localToWorld.m) != 0) return false;
  return particles.empty() || std::memcmp(particles.data(), lastParticles_.data(), particles.size_bytes()) == 0;
}

}  // namespace ss
