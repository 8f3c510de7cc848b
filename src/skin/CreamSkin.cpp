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
  // mesh is exactly what a rebuild would give.
  const MeshPtr& shownNow = filter->sharedMesh();
  if (shownNow && shownNow->id() == lastShownMeshId_ && shownNow->version() == lastShownMeshVersion_ &&
      builder().SameInputsAsLastBuild(CurrentShape(), particles, transform().localToWorldMatrix())) {
    ++skippedBuildCount_;
    return;
  }
  MeshPtr mesh = Generate();
  filter->SetSharedMesh(mesh);
  lastShownMeshId_ = mesh ? mesh->id() : 0;
  lastShownMeshVersion_ = mesh ? mesh->version() : 0;
}

MeshPtr CreamSkin::Generate() {
  CreamSkinShape shape = CurrentShape();
  MeshFilter* filter = FindMeshFilter();
  MeshPtr shown = filter ? filter->sharedMesh() : nullptr;
  const Transform& t = transform();
  MeshPtr mesh;
  try {
    ++buildCount_;
    mesh = builder().Generate(shape, particles, t.localToWorldMatrix(), t.worldToLocalMatrix(), std::move(shown));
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
