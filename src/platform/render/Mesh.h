#pragma once
// CPU-side mesh: positions, normals, uv and index lists per sub-mesh, in triangle or
// quad topology (a quad (a, b, c, d) is drawn as (a, b, c) + (a, c, d)). The renderer
// re-uploads a mesh only when its version changed since the last upload, and then only
// from where the data first changed when the mesh was told (MarkChangedFrom).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"

namespace ss {

enum class MeshTopology { Triangles, Quads };

struct SubMesh {
  MeshTopology topology = MeshTopology::Triangles;
  std::vector<std::uint32_t> indices;
};

class Mesh;

struct CombineInstance {
  std::shared_ptr<const Mesh> mesh;
  Matrix4x4 transform;
  int subMeshIndex = 0;
};

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string meshName);

  std::string name;

  // Unique per mesh object (never reused), for GPU caches.
  std::uint64_t id() const { return id_; }
  // Bumped by every change.
  std::uint64_t version() const { return version_; }
  // Anything may have changed.
  void MarkChanged() { MarkChangedFrom(0, 0); }
  // A change that left the vertices (positions, normals, uv) before `vertexFrom` and, in
  // every sub-mesh, the indices before `indexFrom` as they were, with topology and
  // sub-mesh count unchanged. Lists may have grown or shrunk. A growing tube rewrites only
  // its end, and whoever saw the previous version need not read the rest again.
  void MarkChangedFrom(std::size_t vertexFrom, std::size_t indexFrom);
  struct ChangeStart {
    std::size_t vertex = 0, index = 0;
  };
  // Where the data may first differ from what it was at `version`: both 0 when that is
  // not known any more (only the last kChangeHistory changes are kept), past any list's
  // end when nothing changed.
  ChangeStart ChangedSince(std::uint64_t version) const;
  static constexpr std::size_t kChangeHistory = 8;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUVs(std::vector<Vector2> uv);
  // In-place access for builders that refill the same buffers every rebuild; call
  // MarkChanged() when done.
  std::vector<Vector3>& mutableVertices() { return vertices_; }
  std::vector<Vector3>& mutableNormals() { return normals_; }
  std::vector<Vector2>& mutableUVs() { return uv_; }

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  void SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int subMesh = 0);
  const std::vector<std::uint32_t>& GetIndices(int subMesh = 0) const;
  std::vector<std::uint32_t>& mutableIndices(int subMesh = 0);
  MeshTopology GetTopology(int subMesh = 0) const;
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  // Number of triangle indices the sub-mesh draws as (quads count 6 per 4 indices).
  std::size_t TriangleIndexCount(int subMesh) const;
  // Expands a sub-mesh to triangle indices: (a, b, c) + (a, c, d) per quad.
  void AppendTriangles(int subMesh, std::vector<std::uint32_t>& out, std::uint32_t offset = 0) const;
  // The triangle indices the sub-mesh draws as (TriangleIndexCount of them). Triangles are
  // the sub-mesh's own list; quads are expanded into a list kept beside it, which a
  // change brings up to date from the first quad it touched rather than from the start.
  std::span<const std::uint32_t> TriangleIndices(int subMesh) const;

  // Clears data and sub-meshes, keeps buffer capacity.
  void Clear();
  // Area-weighted smooth normals from the faces.
  void RecalculateNormals();
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;

  // Appends every instance (transformed by its matrix when useMatrices) into this mesh.
  // mergeSubMeshes puts all indices in one sub-mesh (quads become triangles if topologies
  // differ); otherwise each instance becomes its own sub-mesh.
  void CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true, bool useMatrices = true);

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<SubMesh> subMeshes_;
  // The last changes, by version modulo the history's length.
  struct Change {
    std::uint64_t version = 0;
    std::size_t vertex = 0, index = 0;
  };
  std::array<Change, kChangeHistory> changes_{};
  // Quad sub-meshes' triangle lists and the version each was last brought up to.
  struct TriangleCache {
    std::vector<std::uint32_t> list;
    std::uint64_t version = 0;
  };
  mutable std::vector<TriangleCache> triangles_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace ss
