/*
 * Casts a ray against the triangles of a mesh. A cast picks the mesh, refreshes the cached indices
 * and bounds if the mesh changed, moves the ray into local space, rejects it against the bounds
 * and then tests the triangles one by one. The cache is mutable state written from const methods,
 * so two threads must not cast against the same collider at once.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace ss {
namespace {

// Whether the local ray o + d t (t >= 0) meets the box, by slabs.
bool RayMeetsBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi) {
  // Starting enter at 0 cuts the line down to a ray: a box wholly behind the origin ends with
  // leave below 0 and is rejected.
  float enter = 0, leave = std::numeric_limits<float>::infinity();
  const float os[] = {o.x, o.y, o.z}, ds[] = {d.x, d.y, d.z}, los[] = {lo.x, lo.y, lo.z}, his[] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this slab would divide by almost zero; it can only meet the box if its
    // origin already lies between the two planes.
    if (std::fabs(ds[a]) < 1e-12f) {
      if (os[a] < los[a] || os[a] > his[a]) return false;
      continue;
    }
    float t0 = (los[a] - os[a]) / ds[a], t1 = (his[a] - os[a]) / ds[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Ray parameter of the crossing with triangle (a, b, c), both faces, or negative.
float RayTriangle(Vector3 o, Vector3 d, Vector3 a, Vector3 b, Vector3 c) {
  // Möller–Trumbore: u and v are the hit's weights along the edges e1 and e2, and the point is
  // inside when both are at least 0 and their sum is at most 1.
  const Vector3 e1 = b - a, e2 = c - a;
  const Vector3 p = Vector3::Cross(d, e2);
  const float det = Vector3::Dot(e1, p);
  // Near zero means the ray runs along the triangle's plane or the triangle has no area. Taking
  // the absolute value is what lets both faces count.
  if (std::fabs(det) < 1e-12f) return -1;
  const float inv = 1.0f / det;
  const Vector3 s = o - a;
  const float u = Vector3::Dot(s, p) * inv;
  if (u < 0 || u > 1) return -1;
  const Vector3 q = Vector3::Cross(s, e1);
  const float v = Vector3::Dot(d, q) * inv;
  if (v < 0 || u + v > 1) return -1;
  // Also negative when the plane is behind the origin, which the caller treats as a miss.
  return Vector3::Dot(e2, q) * inv;
}

}  // namespace

const Mesh* MeshCollider::CurrentMesh() const {
  if (sharedMesh) return sharedMesh.get();
  const MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
  return filter ? filter->sharedMesh().get() : nullptr;
}

void MeshCollider::Refresh(const Mesh& mesh) const {
  // Vertices are read from the mesh at cast time, but indices and bounds are not, so a mesh edit
  // must change its version or the old bounds would go on culling rays.
  if (mesh.id() == cachedId_ && mesh.version() == cachedVersion_) return;
  cachedId_ = mesh.id();
  cachedVersion_ = mesh.version();
  triangles_.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) mesh.AppendTriangles(s, triangles_);
  boundsMin_ = mesh.boundsMin();
  boundsMax_ = mesh.boundsMax();
}

float MeshCollider::RayDistance(Vector3 origin, Vector3 dir, Vector3& normal) const {
  const Mesh* mesh = CurrentMesh();
  if (!mesh || mesh->vertexCount() == 0) return -1;
  Refresh(*mesh);
  // In the mesh's own space the ray keeps its parameter: the local direction is not
  // normalised, so t is still world distance along the unit world direction.
  const Transform& t = transform();
  const Matrix4x4 toLocal = t.worldToLocalMatrix();
  const Vector3 o = toLocal.MultiplyPoint3x4(origin);
  // With an object scaled by 2, a world gap of 6 becomes 3 and the unit direction becomes 0.5
  // long, so t is still 6.
  const Vector3 d = toLocal.MultiplyVector(dir);
  if (!RayMeetsBox(o, d, boundsMin_, boundsMax_)) return -1;
  const std::vector<Vector3>& v = mesh->vertices();
  const auto count = static_cast<std::uint32_t>(v.size());
  float best = std::numeric_limits<float>::infinity();
  std::size_t bestTri = 0;
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Skips triangles whose indices exceed the vertex list, which would otherwise be read out of
    // range.
    if (a >= count || b >= count || c >= count) continue;
    const float hit = RayTriangle(o, d, v[a], v[b], v[c]);
    if (hit >= 0 && hit < best) {
      best = hit;
      bestTri = i;
    }
  }
  if (!std::isfinite(best)) return -1;
  // The normal is taken from world-space corners because uneven scaling would tilt a local normal
  // carried over as a direction.
  const Matrix4x4 toWorld = t.localToWorldMatrix();
  const Vector3 a = toWorld.MultiplyPoint3x4(v[triangles_[bestTri]]);
  const Vector3 b = toWorld.MultiplyPoint3x4(v[triangles_[bestTri + 1]]);
  const Vector3 c = toWorld.MultiplyPoint3x4(v[triangles_[bestTri + 2]]);
  normal = Vector3::Cross(b - a, c - a).normalized();
  if (Vector3::Dot(normal, dir) > 0) normal = -normal;
  return best;
}

}  // namespace ss
