#pragma once
#include <span>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "skin/CircularRing.h"
#include "skin/CreamSkinRenderMode.h"
#include "skin/OutlineRing.h"
#include "skin/RopeDescriber.h"
#include "skin/StrandSkeleton.h"
#include "skin/TubeAssembler.h"

namespace ss {

// The values of a skin that shape its tube, as the skin holds them.
struct CreamSkinShape {
  CreamSkinRenderMode RenderMode = CreamSkinRenderMode::Default;
  const Mesh* OutlineMesh = nullptr;
  float outLineMeshRadiusMultiplier = 1;
  bool debugMode = false;
  bool capTail = true;
  bool capHead = true;
  int sides = 3;
  float longitudinalResolution = 0.05f;
  float radius = 1;

  bool operator==(const CreamSkinShape&) const = default;
};

// The whole tube build of one skin, free of the scene: particle positions and the skin
// object's matrices in, the filled mesh out. Owns every working list of the build so that
// rebuilds refill them instead of allocating.
class CreamSkinBuilder {
 public:
  // Fewer than three sides is no tube; more than 360 would make the whole-degree step 0.
  static int ClampSides(int sides);

  // Runs the pipeline once. Returns null when the strand cleans to fewer than two points
  // (nothing to show); otherwise fills `shown` (a new mesh if null) and returns it.
  // `shape.sides` is clamped and written back once the skeleton is long enough. Throws
  // (std::runtime_error, std::out_of_range) for a render mode that cannot build.
  MeshPtr Generate(CreamSkinShape& shape, std::span<const Vector3> particles, const Matrix4x4& localToWorld,
                   const Matrix4x4& worldToLocal, MeshPtr shown);

  // The same mesh, bit for bit, when the caller knows that the particles before
  // `particleFrom` are those of the last build: with the same shape values and matrices,
  // and `shown` still as the last build left it, only the tube from the first particle
  // that may have changed is built again (a pour's landed part never changes, its falling
  // tail does). Anything else builds the whole tube, as Generate.
  MeshPtr GenerateFrom(CreamSkinShape& shape, std::span<const Vector3> particles, const Matrix4x4& localToWorld,
                       const Matrix4x4& worldToLocal, MeshPtr shown, std::size_t particleFrom);

  // Whether a build with these shape values and matrix would leave the last build's mesh
  // as it is when no particle changed (the last build succeeded with the same count).
  bool SameShapeAndPlace(const CreamSkinShape& shape, std::size_t particleCount, const Matrix4x4& localToWorld) const;
  // Particles the last build went over: all of them for a whole build, the changed tail
  // for an update.
  std::size_t lastBuildParticles() const { return lastBuildParticles_; }
  // Keep a copy of each build's particles for SameInputsAsLastBuild (callers that do not
  // say what changed); off, no copy is made.
  void RememberParticles(bool on) { rememberParticles_ = on; }

  // The ring shape for a mode, configured for this build.
  RingShape& SelectRingShape(const CreamSkinShape& shape);

  // True when a build with these inputs would give exactly the mesh the last successful
  // build gave: same positions bit for bit, same matrix, same shape values.
  bool SameInputsAsLastBuild(const CreamSkinShape& shape, std::span<const Vector3> particles,
                             const Matrix4x4& localToWorld) const;

  StrandSkeleton& skeleton() { return skeleton_; }
  RopeDescriber& describer() { return describer_; }
  CircularRing& circularRing() { return circular_; }
  OutlineRing& outlineRing() { return outline_; }
  TubeAssembler& assembler() { return assembler_; }
  // Lines of the last build with debugMode set, for a debug overlay.
  const std::vector<SkinDebugLine>& debugLines() const { return debugLines_; }

 private:
  void RememberInputs(const CreamSkinShape& shape, std::span<const Vector3> particles, const Matrix4x4& localToWorld);

  StrandSkeleton skeleton_;
  RopeDescriber describer_;
  CircularRing circular_;
  OutlineRing outline_;
  TubeAssembler assembler_;
  std::vector<SkinDebugLine> debugLines_;

  bool hasLastInputs_ = false;
  bool hasLastParticles_ = false;
  bool rememberParticles_ = true;
  CreamSkinShape lastShape_;
  std::vector<Vector3> lastParticles_;
  std::size_t lastParticleCount_ = 0;
  Matrix4x4 lastLocalToWorld_;
  Matrix4x4 lastWorldToLocal_;
  std::uint64_t lastMeshId_ = 0, lastMeshVersion_ = 0;
  std::size_t lastBuildParticles_ = 0;
};

}  // namespace ss
