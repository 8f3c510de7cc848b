#include "skin/CreamSkin.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace ss {

void CreamSkin::Start() { _currentFrame = 0; }

void CreamSkin::Update() {
  if (freeze) return;
  --_currentFrame;
  if (_currentFrame > 0) return;
  try {
    UpdateMesh();
  } catch (const std::exception& e) {
    // The countdown stays at zero or below, so the build is tried again next frame.
    Log::Error(e.what());
    return;
  }
  _currentFrame = updateFrequency;
}

CreamSkinShape CreamSkin::CurrentShape() const {
  CreamSkinShape s;
  s.RenderMode = RenderMode;
  s.OutlineMesh = OutlineMesh.get();
  s.outLineMeshRadiusMultiplier = outLineMeshRadiusMultiplier;
  s.debugMode = debugMode;
  s.capTail = capTail;
  s.capHead = capHead;
  s.sides = sides;
  s.longitudinalResolution = longitudinalResolution;
  s.radius = radius;
  return s;
}

MeshFilter* CreamSkin::FindMeshFilter() {
  if (!_mMeshFilter) _mMeshFilter = gameObject()->GetComponent<MeshFilter>();
  return _mMeshFilter.get();
}

void CreamSkin::UpdateMesh() {
  MeshFilter* filter = FindMeshFilter();
  if (!filter) {
    Log::Warning("CreamSkin: object '" + gameObject()->name() +
                 "' has no MeshFilter to show its cream tube; add one to the strand template");
    return;
  }
  // A resting strand hands over the same positions frame after frame: when nothing that
  // shapes the tube changed and the shown mesh is still what the last build left, that
  // mesh is exactly what a rebuild would give. A writer that says what changed spares
  // the comparison (and the copy it needs).
  const bool told = toldChanges_;
  const std::size_t from = told ? particlesChangedFrom_ : 0;
  builder().RememberParticles(!told);
  const MeshPtr& shownNow = filter->sharedMesh();
  const bool shownAsLeft =
      shownNow && shownNow->id() == lastShownMeshId_ && shownNow->version() == lastShownMeshVersion_;
  const Matrix4x4& place = transform().localToWorldMatrix();
  if (shownAsLeft && (told ? from >= particles.size() && builder().SameShapeAndPlace(CurrentShape(), particles.size(), place)
                           : builder().SameInputsAsLastBuild(CurrentShape(), particles, place))) {
    ++skippedBuildCount_;
    particlesChangedFrom_ = std::numeric_limits<std::size_t>::max();
    toldChanges_ = false;
    return;
  }
  MeshPtr mesh = GenerateFrom(from);
  // What was said is used up; a failed build keeps it for the retry.
  particlesChangedFrom_ = std::numeric_limits<std::size_t>::max();
  toldChanges_ = false;
  filter->SetSharedMesh(mesh);
  lastShownMeshId_ = mesh ? mesh->id() : 0;
  lastShownMeshVersion_ = mesh ? mesh->version() : 0;
}

MeshPtr CreamSkin::Generate() { return GenerateFrom(0); }

MeshPtr CreamSkin::GenerateFrom(std::size_t from) {
  CreamSkinShape shape = CurrentShape();
  MeshFilter* filter = FindMeshFilter();
  MeshPtr shown = filter ? filter->sharedMesh() : nullptr;
  const Transform& t = transform();
  MeshPtr mesh;
  try {
    ++buildCount_;
    mesh = builder().GenerateFrom(shape, particles, t.localToWorldMatrix(), t.worldToLocalMatrix(), std::move(shown),
                                  from);
  } catch (...) {
    sides = shape.sides;
    throw;
  }
  sides = shape.sides;
  return mesh;
}

void CreamSkin::ConvertToSpacePoints(const Transform& space, std::vector<Vector3>& points) const {
  TubeAssembler::ConvertToSpacePoints(space.worldToLocalMatrix(), points);
}

void CreamSkin::ConvertToSpaceVectors(const Transform& space, std::vector<Vector3>& vectors) const {
  TubeAssembler::ConvertToSpaceVectors(space.worldToLocalMatrix(), vectors);
}

}  // namespace ss
