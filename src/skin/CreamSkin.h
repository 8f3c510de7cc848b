#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "skin/CreamSkinBuilder.h"
#include "skin/CreamSkinRenderMode.h"

namespace ss {

// Dresses one strand of poured cream in a tube mesh. The renderer hands it the world
// positions of the strand's particles every frame; every `updateFrequency` frames it
// rebuilds the tube into the mesh its object's MeshFilter shows, refilling that same mesh.
class CreamSkin final : public Component {
  SS_COMPONENT(CreamSkin)

 public:
  CreamSkin() = default;
  CreamSkin(const CreamSkin&) = default;

  // Designer values (the strand template's); the defaults are only the fallback.
  CreamSkinRenderMode RenderMode = CreamSkinRenderMode::Default;
  MeshPtr OutlineMesh;
  float outLineMeshRadiusMultiplier = 1;
  bool debugMode = false;
  bool freeze = false;
  bool capTail = true;
  bool capHead = true;
  // Raised to at least 3 (and kept at most 360) at every build, and stored back.
  std::int32_t sides = 3;
  // Frames between two rebuilds; 0 or less rebuilds every frame.
  std::int32_t updateFrequency = 10;
  // Least spacing (world units) between two skeleton points.
  float longitudinalResolution = 0.05f;
  // Tube radius in world units; the dispenser sets it to its strand thickness.
  float radius = 1;
  // World positions of the strand's particles in pouring order; written by the renderer.
  std::vector<Vector3> particles;

  // The writer of `particles` says where they changed: since the last build nothing before
  // `from` changed (from = particles.size() when nothing did). Calls between two builds
  // add up to the lowest. A build that has been told rebuilds only from there, and one
  // told nothing changed keeps its mesh without looking at the positions; without being
  // told, a build compares every position with the last build's (and keeps a copy).
  void ParticlesChangedFrom(std::size_t from) {
    if (from < particlesChangedFrom_) particlesChangedFrom_ = from;
    toldChanges_ = true;
  }

  // Rebuilds and shows the mesh. Errors of the build (render mode without outline, mode
  // out of range) propagate; Update logs them and retries next frame.
  void UpdateMesh();
  // Runs the pipeline once: the filled shown mesh (a new one when the holder has none),
  // or null for a strand too short to skin.
  MeshPtr Generate();
  const std::vector<Vector3>& GetParticles() const { return particles; }

  void ConvertToSpacePoints(const Transform& space, std::vector<Vector3>& points) const;
  void ConvertToSpaceVectors(const Transform& space, std::vector<Vector3>& vectors) const;

  std::int32_t currentFrame() const { return _currentFrame; }
  // The skeleton of the last build.
  const std::vector<Vector3>& cleanedRope() { return builder().skeleton().cleanedRope(); }
  const std::vector<Vector3>& sideVectors() { return builder().describer().sideVectors(); }
  std::span<const RopeRing> ropeRings() { return builder().assembler().ropeRings(); }
  std::span<const RopeSegment> segments() { return builder().assembler().segments(); }
  const std::vector<Vector3>& outlineMeshVertices() { return builder().outlineRing().outlineMeshVertices(); }
  Vector3 outlineHullCenter() { return builder().outlineRing().outlineHullCenter(); }
  // Seam: no debug overlay exists yet; with debugMode set, each build leaves the rope's
  // joint lines here (white, 0.05 s) for one to draw.
  const std::vector<SkinDebugLine>& debugLines() { return builder().debugLines(); }
  // Builds run, and builds skipped because nothing that shapes the tube had changed.
  std::int64_t buildCount() const { return buildCount_; }
  std::int64_t skippedBuildCount() const { return skippedBuildCount_; }
  // Particles the last build went over (the changed tail when it was told what changed).
  std::int64_t lastBuildParticles() const { return static_cast<std::int64_t>(builder_.value.lastBuildParticles()); }

 protected:
  void Start() override;
  void Update() override;

 private:
  CreamSkinBuilder& builder() { return builder_.value; }
  CreamSkinShape CurrentShape() const;
  MeshFilter* FindMeshFilter();

  // The build's working lists are scratch: a copied skin starts its own.
  struct FreshOnCopy {
    CreamSkinBuilder value;
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
  };

  // Builds the tube from particle `from` on (0: all of it).
  MeshPtr GenerateFrom(std::size_t from);

  Ref<MeshFilter> _mMeshFilter;
  // Declared for the strand template's wiring; the skin itself never reads it.
  Ref<MeshRenderer> _meshRenderer;
  std::int32_t _currentFrame = 0;
  FreshOnCopy builder_;
  // Identity and version of the mesh the last build left shown, to tell whether it is
  // still exactly that build's result.
  std::uint64_t lastShownMeshId_ = 0;
  std::uint64_t lastShownMeshVersion_ = 0;
  std::int64_t buildCount_ = 0;
  std::int64_t skippedBuildCount_ = 0;
  // What the writer said since the last build (ParticlesChangedFrom).
  std::size_t particlesChangedFrom_ = std::numeric_limits<std::size_t>::max();
  bool toldChanges_ = false;
};

}  // namespace ss
