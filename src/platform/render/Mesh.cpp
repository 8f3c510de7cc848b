/*
 * Keeps the vertex arrays and sub-mesh index lists, and records with each change from which vertex
 * and index on the data may differ. The setters replace a whole array and mark everything as
 * changed, while code that edits through the mutable accessors has to mark the change itself.
 * ChangedSince reads that history back, and TriangleIndices uses it to re-expand just the tail of
 * a quad list. AppendTriangles does the same expansion uncached, for RecalculateNormals and
 * CombineMeshes.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace ss {

static std::atomic<std::uint64_t> gNextMeshId{1};

Mesh::Mesh() : id_(gNextMeshId++) { subMeshes_.resize(1); }
Mesh::Mesh(std::string meshName) : Mesh() { name = std::move(meshName); }

void Mesh::MarkChangedFrom(std::size_t vertexFrom, std::size_t indexFrom) {
  ++version_;
  // Slots are reused, so version 10 overwrites version 2. The version is stored with the positions
  // so that a reader can tell whose entry it finds.
  changes_[version_ % kChangeHistory] = {version_, vertexFrom, indexFrom};
}

Mesh::ChangeStart Mesh::ChangedSince(std::uint64_t version) const {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  if (version >= version_) return {kNone, kNone};
  // Version 0 means never seen, as in a fresh triangle cache, and restarts from 0. So does too
  // wide a gap: at version 12 a reader of version 4 still finds changes 5 to 12, but for a reader
  // of version 3 change 4 is gone.
  if (version == 0 || version_ - version > kChangeHistory) return {};
  ChangeStart from{kNone, kNone};
  for (std::uint64_t v = version + 1; v <= version_; ++v) {
    const Change& c = changes_[v % kChangeHistory];
    if (c.version != v) return {};
    from.vertex = std::min(from.vertex, c.vertex);
    from.index = std::min(from.index, c.index);
  }
  return from;
}

std::span<const std::uint32_t> Mesh::TriangleIndices(int subMesh) const {
  const SubMesh& s = subMeshes_.at(static_cast<std::size_t>(subMesh));
  if (s.topology == MeshTopology::Triangles) return {s.indices.data(), s.indices.size() / 3 * 3};
  if (triangles_.size() < subMeshes_.size()) triangles_.resize(subMeshes_.size());
  TriangleCache& cache = triangles_[static_cast<std::size_t>(subMesh)];
  // Edits made through mutableIndices show up here only after the change is marked, because an
  // equal version returns the stored list as it is.
  if (cache.version == version_) return cache.list;
  // Quads before the first changed index expand as they did; the rest again.
  const std::size_t firstQuad = std::min(ChangedSince(cache.version).index / 4, cache.list.size() / 6);
  const std::size_t quads = s.indices.size() / 4;
  cache.list.resize(quads * 6);
  // A change from index 10 falls in quad 2, so reading resumes at index 8 and writing at 12. The
  // cached length limits the start too, since quads that were never expanded have nothing to keep.
  const std::uint32_t* in = s.indices.data() + firstQuad * 4;
  std::uint32_t* out = cache.list.data() + firstQuad * 6;
  for (std::size_t q = firstQuad; q < quads; ++q, in += 4, out += 6) {
    out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[0], out[4] = in[2], out[5] = in[3];
  }
  cache.version = version_;
  return cache.list;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  MarkChanged();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  MarkChanged();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  MarkChanged();
}

void Mesh::SetSubMeshCount(int count) {
  subMeshes_.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
  MarkChanged();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int subMesh) {
  // subMesh must not be negative. An index past the end also adds the sub-meshes before it, as
  // empty triangle lists.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = {topology, std::move(indices)};
  MarkChanged();
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int subMesh) const { return subMeshes_.at(static_cast<std::size_t>(subMesh)).indices; }
std::vector<std::uint32_t>& Mesh::mutableIndices(int subMesh) { return subMeshes_.at(static_cast<std::size_t>(subMesh)).indices; }
MeshTopology Mesh::GetTopology(int subMesh) const { return subMeshes_.at(static_cast<std::size_t>(subMesh)).topology; }

std::size_t Mesh::TriangleIndexCount(int subMesh) const {
  const SubMesh& s = subMeshes_.at(static_cast<std::size_t>(subMesh));
  // Integer division drops an incomplete face: 7 triangle indices count as 6, and 9 quad indices
  // as 12.
  return s.topology == MeshTopology::Quads ? s.indices.size() / 4 * 6 : s.indices.size() / 3 * 3;
}

void Mesh::AppendTriangles(int subMesh, std::vector<std::uint32_t>& out, std::uint32_t offset) const {
  const SubMesh& s = subMeshes_.at(static_cast<std::size_t>(subMesh));
  if (s.topology == MeshTopology::Triangles) {
    std::size_t n = s.indices.size() / 3 * 3;
    for (std::size_t i = 0; i < n; ++i) out.push_back(s.indices[i] + offset);
    return;
  }
  for (std::size_t q = 0; q + 3 < s.indices.size(); q += 4) {
    std::uint32_t a = s.indices[q] + offset, b = s.indices[q + 1] + offset, c = s.indices[q + 2] + offset,
                  d = s.indices[q + 3] + offset;
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  subMeshes_.resize(1);
  subMeshes_[0].indices.clear();
  subMeshes_[0].topology = MeshTopology::Triangles;
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3());
  std::vector<std::uint32_t> tris;
  for (int s = 0; s < subMeshCount(); ++s) {
    tris.clear();
    AppendTriangles(s, tris);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
      if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
      // Clockwise front faces (left-handed, as the engine draws them).
      Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      // The cross product keeps its full length, twice the triangle's area, so a right-angled face
      // with legs of 2 weighs four times one with legs of 1. Normalising before the sum would lose
      // that weight.
      normals_[a] += n;
      normals_[b] += n;
      normals_[c] += n;
    }
  }
  for (auto& n : normals_) n = n.normalized();
  MarkChanged();
}

Vector3 Mesh::boundsMin() const {
  if (vertices_.empty()) return {};
  Vector3 r = vertices_[0];
  for (auto& v : vertices_) r = Vector3::Min(r, v);
  return r;
}

Vector3 Mesh::boundsMax() const {
  if (vertices_.empty()) return {};
  Vector3 r = vertices_[0];
  for (auto& v : vertices_) r = Vector3::Max(r, v);
  return r;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes, bool useMatrices) {
  Clear();
  // A single null mesh or triangle sub-mesh in the list makes the merged result triangles, even
  // though null instances add nothing.
  bool allQuads = !instances.empty();
  for (auto& inst : instances)
    if (!inst.mesh || inst.mesh->GetTopology(inst.subMeshIndex) != MeshTopology::Quads) allQuads = false;
  // Clear leaves one sub-mesh, which would otherwise sit empty before the first instance's.
  // Skipped null instances get no sub-mesh, so later ones move down a number.
  if (!mergeSubMeshes) subMeshes_.clear();
  for (auto& inst : instances) {
    if (!inst.mesh) continue;
    const Mesh& m = *inst.mesh;
    // Taken before this instance's vertices are added: with 24 vertices already here, its index 3
    // becomes 27.
    auto offset = static_cast<std::uint32_t>(vertices_.size());
    for (auto& v : m.vertices_) vertices_.push_back(useMatrices ? inst.transform.MultiplyPoint3x4(v) : v);
    for (std::size_t i = 0; i < m.vertices_.size(); ++i) {
      // Missing normals and uv are filled with defaults so that both arrays stay in step with the
      // vertices; the next instance's entries would otherwise shift onto the wrong ones.
      Vector3 n = i < m.normals_.size() ? m.normals_[i] : Vector3();
      normals_.push_back(useMatrices ? inst.transform.MultiplyVector(n).normalized() : n);
      uv_.push_back(i < m.uv_.size() ? m.uv_[i] : Vector2());
    }
    if (mergeSubMeshes) {
      SubMesh& dst = subMeshes_[0];
      if (allQuads) {
        dst.topology = MeshTopology::Quads;
        for (auto idx : m.GetIndices(inst.subMeshIndex)) dst.indices.push_back(idx + offset);
      } else {
        dst.topology = MeshTopology::Triangles;
        m.AppendTriangles(inst.subMeshIndex, dst.indices, offset);
      }
    } else {
      SubMesh s;
      s.topology = m.GetTopology(inst.subMeshIndex);
      for (auto idx : m.GetIndices(inst.subMeshIndex)) s.indices.push_back(idx + offset);
      subMeshes_.push_back(std::move(s));
    }
  }
  if (subMeshes_.empty()) subMeshes_.resize(1);
  MarkChanged();
}

}  // namespace ss
