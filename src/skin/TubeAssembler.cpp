/*
 * Turns a rope description into vertex, normal, coordinate and index lists and copies them into a
 * one-submesh quad mesh. The rings and segments handed out are slices of these lists, so the shape
 * writes its vertices straight into place. The calls go in order: rings, then segments, then
 * BuildMesh. The first two leave changedVertex_ and changedIndex_, the offsets before which
 * nothing was rewritten, and BuildMesh uses them to copy only the changed tail. A partial ring
 * update is accepted only after a BuildMesh that used these very lists in local space.
 */
#include "skin/TubeAssembler.h"

#include <algorithm>
#include <stdexcept>

namespace ss {

// Starts at ring 0, so every ring is written whatever earlier builds left. The returned span views
// _ropeRings and lasts only until a later call resizes or clears it.
std::span<const RopeRing> TubeAssembler::BuildAllRings(const RopeDescription& ropeDescription, Vector3 lastParticle,
                                                       bool capHead, bool capTail, RingShape& shape,
                                                       const Matrix4x4* space) {
  return Rings(ropeDescription, lastParticle, capHead, capTail, shape, space, 0);
}

std::span<const RopeRing> TubeAssembler::UpdateRings(const RopeDescription& ropeDescription, Vector3 lastParticle,
                                                     bool capHead, bool capTail, RingShape& shape,
                                                     const Matrix4x4* space, std::size_t fromEntry) {
  const std::size_t n = static_cast<std::size_t>(shape.VertexCount());
  // Kept rings are reused as they lie in the lists, so they must already be in local space and
  // have the same vertex count; otherwise everything is built again. The matrix and the shape's
  // settings are not compared, so passing the same ones as last time is up to the caller.
  if (!canUpdate_ || !space || n != spannedSize_) fromEntry = 0;
  return Rings(ropeDescription, lastParticle, capHead, capTail, shape, space, fromEntry);
}

std::span<const RopeRing> TubeAssembler::Rings(const RopeDescription& ropeDescription, Vector3 lastParticle,
                                               bool capHead, bool capTail, RingShape& shape, const Matrix4x4* space,
                                               std::size_t fromRing) {
  // Stays false until BuildMesh has copied these rings out. A second ring build before that is a
  // full one, because changedVertex_ describes only the latest build.
  canUpdate_ = false;
  ringsInLocalSpace_ = space != nullptr;
  const auto& entries = ropeDescription.RingDescriptions;
  const std::size_t count = entries.size();
  const std::size_t n = static_cast<std::size_t>(shape.VertexCount());
  // The last ring sits at the last particle, which may move without any entry changing.
  fromRing = count == 0 ? 0 : std::min(fromRing, count - 1);
  // resize() only initialises what grows; every element is written below anyway.
  _vertices.resize(count * n);
  _normals.resize(count * n);
  _coords.resize(count * n);
  _ropeRings.resize(count);
  placements_.resize(count);
  // Rings already pointing at the right places keep their spans; storage that moved or
  // a new ring size points them all again.
  const bool moved = spannedVertices_ != _vertices.data() || spannedSize_ != n;
  // Entries from spannedRings_ on have no valid spans yet, so they are pointed even where fromRing
  // lies further along. BuildMesh relies on this when it resets the count to 0.
  for (std::size_t i = moved ? 0 : std::min(spannedRings_, fromRing); i < count; ++i) {
    RopeRing& ring = _ropeRings[i];
    ring.points = std::span<Vector3>(_vertices).subspan(i * n, n);
    ring.normals = std::span<Vector3>(_normals).subspan(i * n, n);
    ring.coords = std::span<Vector2>(_coords).subspan(i * n, n);
  }
  // Normals and coordinates grow and move with the points (same sizes), but a separate
  // move would slip by the check above.
  if (!moved && count > 0 &&
      (_ropeRings[0].normals.data() != _normals.data() || _ropeRings[0].coords.data() != _coords.data())) {
    for (std::size_t i = 0; i < count; ++i) {
      _ropeRings[i].normals = std::span<Vector3>(_normals).subspan(i * n, n);
      _ropeRings[i].coords = std::span<Vector2>(_coords).subspan(i * n, n);
    }
  }
  spannedVertices_ = _vertices.data();
  spannedSize_ = n;
  spannedRings_ = count;
  // Placements before fromRing are left over from an earlier build and are not handed to the
  // shape.
  for (std::size_t i = fromRing; i < count; ++i) {
    const RopeRingDescription& e = entries[i];
    RingPlacement& p = placements_[i];
    p.ringDesc = &e;
    p.isHeadCap = false;
    p.isTailCap = false;
    if (i == 0) {
      // With a head cap, entry 0 is the clone, whose out side vector and out distance are zero by
      // default; reading the out values is what gives the cap its collapsed ring. A lone entry
      // also lands here, not in the tail case.
      p.pos = e.outPosition;
      p.forward = e.outForward;
      p.sideVector = e.outSideVector;
      p.distance = e.outDistanceFromRoot;
      p.isHeadCap = capHead;
    } else if (i + 1 == count) {
      p.pos = lastParticle;
      p.forward = e.outForward;
      p.sideVector = e.outSideVector;
      p.distance = e.outDistanceFromRoot;
      p.isTailCap = capTail;
    } else {
      // One ring per joint, at the middle of its arc. In a capped rope the real end joint falls
      // here too, since the clone takes the outermost slot.
      p.pos = e.middlePosition;
      p.forward = e.middleForward;
      p.sideVector = e.sideVector;
      p.distance = e.middleDistanceFromRoot;
    }
  }
  shape.BuildRings(std::span<const RingPlacement>(placements_).subspan(fromRing),
                   std::span<const RopeRing>(_ropeRings).subspan(fromRing), space);
  // With 8 vertices per ring and fromRing = 3, the first 24 vertices are unchanged.
  changedVertex_ = fromRing * n;
  return _ropeRings;
}

std::span<const RopeSegment> TubeAssembler::GetRopeSegments(std::span<const RopeRing> rings) {
  const std::size_t bands = rings.size() < 2 ? 0 : rings.size() - 1;
  const std::size_t n = rings.empty() ? 0 : rings[0].points.size();
  // Our own rings all have the shape's size; others are checked.
  const bool ours = rings.data() == _ropeRings.data() && rings.size() == _ropeRings.size();
  if (!ours)
    for (const RopeRing& r : rings)
      if (r.points.size() != n) throw std::invalid_argument("rings of one tube must have equal vertex counts");
  // Indices depend only on the ring size and the band number, not on positions, so bands already
  // written stay good. Going from 9 to 12 bands of 8 sides keeps 9, and writing starts at index 9
  // * 8 * 4 = 288.
  const std::size_t kept = ourIndices_.sides == n ? std::min(ourIndices_.bands, bands) : 0;
  _indices.resize(bands * n * 4);
  _segments.resize(bands);
  const auto un = static_cast<std::uint32_t>(n);
  const bool moved = spannedIndices_ != _indices.data() || ourIndices_.sides != n;
  for (std::size_t i = moved ? 0 : std::min(spannedBands_, kept); i < bands; ++i)
    _segments[i].indices = std::span<std::uint32_t>(_indices).subspan(i * n * 4, n * 4);
  spannedIndices_ = _indices.data();
  spannedBands_ = bands;
  std::uint32_t* out = _indices.data() + kept * n * 4;
  for (std::size_t i = kept; i < bands; ++i) {
    // b is the first vertex of ring i. j1 wraps to 0 so the last quad closes the tube: with n = 4,
    // i = 1 and j = 3 the quad is 7, 4, 8, 11.
    const auto b = static_cast<std::uint32_t>(i) * un;
    for (std::uint32_t j = 0; j < un; ++j) {
      const std::uint32_t j1 = j + 1 == un ? 0 : j + 1;
      out[0] = b + j;
      out[1] = b + j1;
      out[2] = b + un + j1;
      out[3] = b + un + j;
      out += 4;
    }
  }
  ourIndices_ = {bands, n};
  changedIndex_ = kept * n * 4;
  return _segments;
}

void TubeAssembler::ConvertToSpacePoints(const Matrix4x4& worldToLocal, std::span<Vector3> points) {
  for (Vector3& p : points) p = worldToLocal.MultiplyPoint3x4(p);
}

void TubeAssembler::ConvertToSpaceVectors(const Matrix4x4& worldToLocal, std::span<Vector3> vectors) {
  for (Vector3& v : vectors) v = worldToLocal.MultiplyVector(v);
}

// Reuses the mesh passed as `shown`, or makes a new one when it is null. Rings and segments from
// elsewhere are first gathered into the member lists.
MeshPtr TubeAssembler::BuildMesh(const Matrix4x4& worldToLocal, std::span<const RopeRing> rings,
                                 std::span<const RopeSegment> segments, MeshPtr shown) {
  const bool ringsInPlace = rings.size() == _ropeRings.size() && (rings.empty() || rings.data() == _ropeRings.data());
  if (!ringsInPlace) {
    std::size_t total = 0;
    for (const RopeRing& r : rings) total += r.points.size();
    // Filled apart and swapped in afterwards, because the given rings may themselves be slices of
    // the member lists.
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> coords;
    vertices.reserve(total);
    normals.reserve(total);
    coords.reserve(total);
    for (const RopeRing& r : rings) {
      vertices.insert(vertices.end(), r.points.begin(), r.points.end());
      normals.insert(normals.end(), r.normals.begin(), r.normals.end());
      coords.insert(coords.end(), r.coords.begin(), r.coords.end());
    }
    _vertices.swap(vertices);
    _normals.swap(normals);
    _coords.swap(coords);
    // The old spans point into storage that is about to be freed, so they are dropped and the next
    // ring build points them all again. The gathered vertices count as world space and are
    // converted below.
    _ropeRings.clear();
    spannedRings_ = 0;
    ringsInLocalSpace_ = false;
    changedVertex_ = 0;
  }
  const bool segmentsInPlace =
      segments.size() == _segments.size() && (segments.empty() || segments.data() == _segments.data());
  if (!segmentsInPlace) {
    std::vector<std::uint32_t> indices;
    for (const RopeSegment& s : segments) indices.insert(indices.end(), s.indices.begin(), s.indices.end());
    _indices.swap(indices);
    _segments.clear();
    spannedBands_ = 0;
    // Forgets the written bands, so the next GetRopeSegments fills every index again.
    ourIndices_ = {};
    changedIndex_ = 0;
  }

  // Points and normals to local space in one pass over the vertices, unless the rings
  // were made there.
  if (!ringsInLocalSpace_) {
    ConvertInPlace(worldToLocal, _vertices, _normals);
    changedVertex_ = 0;
  }

  MeshPtr mesh = shown ? std::move(shown) : std::make_shared<Mesh>();
  // Only a mesh exactly as the last build left it holds that build's lists, so only then
  // is the unchanged front left in place.
  bool asLeft = mesh->id() == lastMeshId_ && mesh->version() == lastMeshVersion_ &&
                mesh->vertices().size() == meshVertices_ && mesh->normals().size() == meshVertices_ &&
                mesh->uv().size() == meshVertices_ && mesh->subMeshCount() == 1 &&
                mesh->GetTopology(0) == MeshTopology::Quads && mesh->GetIndices(0).size() == meshIndices_;
  if (mesh->subMeshCount() != 1) mesh->SetSubMeshCount(1);
  // An empty list is enough to set the topology, as the indices are filled below. Whenever this or
  // the line above applies, asLeft is already false and everything is copied.
  if (mesh->GetTopology(0) != MeshTopology::Quads) mesh->SetIndices({}, MeshTopology::Quads, 0);
  // If the mesh holds 80 vertices, changedVertex_ is 48 and there are now 96, vertices 48 to 95
  // are copied. The clamps keep the start within both the old and the new list when the tube
  // shrinks.
  const std::size_t vertexFrom = asLeft ? std::min(changedVertex_, std::min(meshVertices_, _vertices.size())) : 0;
  const std::size_t indexFrom = asLeft ? std::min(changedIndex_, std::min(meshIndices_, _indices.size())) : 0;
  auto copyFrom = [](const auto& from, auto& to, std::size_t at) {
    // resize keeps the elements below `at`, which are the unchanged front.
    to.resize(from.size());
    std::copy(from.begin() + static_cast<std::ptrdiff_t>(at), from.end(), to.begin() + static_cast<std::ptrdiff_t>(at));
  };
  copyFrom(_vertices, mesh->mutableVertices(), vertexFrom);
  copyFrom(_indices, mesh->mutableIndices(0), indexFrom);
  copyFrom(_coords, mesh->mutableUVs(), vertexFrom);
  copyFrom(_normals, mesh->mutableNormals(), vertexFrom);
  mesh->MarkChangedFrom(vertexFrom, indexFrom);
  // Recorded after this build's own writes, so that they do not make the mesh look altered next
  // time.
  lastMeshId_ = mesh->id();
  lastMeshVersion_ = mesh->version();
  meshVertices_ = _vertices.size();
  meshIndices_ = _indices.size();
  // The next build may start from these lists when they are ours, in local space.
  canUpdate_ = ringsInPlace && segmentsInPlace && ringsInLocalSpace_;
  return mesh;
}

void TubeAssembler::ConvertInPlace(const Matrix4x4& worldToLocal, std::vector<Vector3>& points,
                                   std::vector<Vector3>& normals) {
  // The matrix is column-major: m[12] to m[14] hold the translation, which points get and normals
  // do not. Local copies spare reloading the elements after each write, since the compiler may
  // have to assume the floats written overlap them.
  const float* m = worldToLocal.m;
  const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6], m8 = m[8], m9 = m[9], m10 = m[10];
  const float m12 = m[12], m13 = m[13], m14 = m[14];
  const std::size_t count = points.size();
  Vector3* vp = points.data();
  Vector3* np = normals.data();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied first, because all three results need the old x, y and z. `normals` must be at least
    // as long as `points`, whose size drives the loop.
    const Vector3 p = vp[i];
    vp[i] = {m0 * p.x + m4 * p.y + m8 * p.z + m12, m1 * p.x + m5 * p.y + m9 * p.z + m13,
             m2 * p.x + m6 * p.y + m10 * p.z + m14};
    const Vector3 v = np[i];
    np[i] = {m0 * v.x + m4 * v.y + m8 * v.z, m1 * v.x + m5 * v.y + m9 * v.z, m2 * v.x + m6 * v.y + m10 * v.z};
  }
}

}  // namespace ss
