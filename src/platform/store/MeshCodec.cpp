/*
 * Turns a mesh into one self-checking block of bytes and back. Encode writes the counts first,
 * then the raw arrays, and closes with a CRC-32 over all of it; Decode walks the same layout
 * through Reader and hands out a mesh only once checksum, sizes and indices have passed. Both
 * sides copy memory directly, so the order of the writes and the order of the reads have to change
 * together.
 */
#include "platform/store/MeshCodec.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/store/DurableFile.h"

static_assert(std::endian::native == std::endian::little, "the mesh format is written in native little-endian order");

namespace ss {
namespace {

constexpr std::uint8_t kMagic[8] = {'S', 'S', 'M', 'E', 'S', 'H', 1, 0};

// Copies the objects byte for byte, so T must be a plain type without pointers or padding.
template <class T>
void Put(std::vector<std::uint8_t>& out, const T* data, std::size_t count) {
  if (count == 0) return;
  auto* p = reinterpret_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + sizeof(T) * count);
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) { Put(out, &v, 1); }

// Bounded cursor over the input. A read that asks for more than `left` fails and moves nothing, so
// `p` never passes the end.
struct Reader {
  const std::uint8_t* p;
  std::size_t left;
  bool U32(std::uint32_t& v) { return Bytes(&v, sizeof v); }
  bool Bytes(void* dst, std::size_t n) {
    if (n > left) return false;
    if (n) std::memcpy(dst, p, n);
    p += n;
    left -= n;
    return true;
  }
};

}  // namespace

// The version byte is not compared, so a mesh file of another version still counts as a mesh and
// Decode can name the version as the problem.
bool MeshCodec::HasMagic(const std::uint8_t* data, std::size_t size) {
  return size >= 6 && std::memcmp(data, kMagic, 6) == 0;
}

std::vector<std::uint8_t> MeshCodec::Encode(const Mesh& mesh) {
  std::vector<std::uint8_t> out;
  std::size_t indexTotal = 0;
  for (auto& sm : mesh.subMeshes()) indexTotal += sm.indices.size();
  // Exact final size. One triangle with 3 vertices, no normals or uvs and 3 indices takes 8 + 16 +
  // 8 + 36 + 12 + 4 = 84 bytes.
  out.reserve(8 + 16 + mesh.subMeshCount() * 8 + mesh.vertices().size() * 12 + mesh.normals().size() * 12 +
              mesh.uv().size() * 8 + indexTotal * 4 + 4);
  Put(out, kMagic, sizeof kMagic);
  PutU32(out, static_cast<std::uint32_t>(mesh.vertices().size()));
  PutU32(out, static_cast<std::uint32_t>(mesh.normals().size()));
  PutU32(out, static_cast<std::uint32_t>(mesh.uv().size()));
  PutU32(out, static_cast<std::uint32_t>(mesh.subMeshCount()));
  for (auto& sm : mesh.subMeshes()) {
    PutU32(out, sm.topology == MeshTopology::Quads ? 1u : 0u);
    PutU32(out, static_cast<std::uint32_t>(sm.indices.size()));
  }
  static_assert(sizeof(Vector3) == 12 && sizeof(Vector2) == 8);
  Put(out, mesh.vertices().data(), mesh.vertices().size());
  Put(out, mesh.normals().data(), mesh.normals().size());
  Put(out, mesh.uv().data(), mesh.uv().size());
  for (auto& sm : mesh.subMeshes()) Put(out, sm.indices.data(), sm.indices.size());
  // The checksum is computed before PutU32 appends it, so it covers everything except itself.
  PutU32(out, DurableFile::Crc32(out.data(), out.size()));
  return out;
}

MeshPtr MeshCodec::Decode(const std::uint8_t* data, std::size_t size, std::string* error) {
  auto fail = [&](std::string why) -> MeshPtr {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // 28 bytes is an empty mesh: magic 8, four counts 16, checksum 4. The test also keeps `size - 4`
  // below from wrapping around.
  if (size < sizeof kMagic + 20 || std::memcmp(data, kMagic, 6) != 0) return fail("not a mesh file");
  if (data[6] != kMagic[6]) return fail("unknown mesh format version");
  std::uint32_t stored;
  std::memcpy(&stored, data + size - 4, 4);
  if (DurableFile::Crc32(data, size - 4) != stored) return fail("mesh checksum mismatch (truncated or damaged)");

  Reader r{data + sizeof kMagic, size - sizeof kMagic - 4};
  std::uint32_t nv, nn, nuv, nsub;
  if (!r.U32(nv) || !r.U32(nn) || !r.U32(nuv) || !r.U32(nsub)) return fail("truncated mesh header");
  // Sizes are checked against the bytes present before anything is allocated.
  if (nsub > r.left / 8) {
    return fail("the sub-mesh count " + std::to_string(nsub) + " needs more than the " + std::to_string(r.left) +
                " bytes the file holds");
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> subs(nsub);
  // Summed in 64 bits: 400,000,000 vertices already ask for 4,800,000,000 bytes, which a 32-bit
  // sum would wrap to a small number that might match.
  std::uint64_t need = std::uint64_t{nv} * 12 + std::uint64_t{nn} * 12 + std::uint64_t{nuv} * 8;
  std::uint64_t indices = 0;
  for (auto& [topology, count] : subs) {
    if (!r.U32(topology) || !r.U32(count)) return fail("truncated mesh header");
    if (topology > 1) return fail("unknown mesh topology");
    if (topology == 1 && count % 4 != 0) return fail("quad index count is not a multiple of four");
    need += std::uint64_t{count} * 4;
    indices += count;
  }
  if (need != r.left) {
    // The counts say which field is off; nothing they ask for is allocated.
    return fail("mesh sizes do not match the file: the vertex count " + std::to_string(nv) + ", normal count " +
                std::to_string(nn) + ", uv count " + std::to_string(nuv) + " and index count " +
                std::to_string(indices) + " need " + std::to_string(need) + " bytes, the file holds " +
                std::to_string(r.left));
  }

  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v(nv), n(nn);
  std::vector<Vector2> uv(nuv);
  // The results of these reads can be ignored because `need == r.left` has shown that every array
  // is present in full.
  r.Bytes(v.data(), v.size() * 12);
  r.Bytes(n.data(), n.size() * 12);
  r.Bytes(uv.data(), uv.size() * 8);
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetUVs(std::move(uv));
  mesh->SetSubMeshCount(static_cast<int>(nsub));
  for (std::uint32_t s = 0; s < nsub; ++s) {
    std::vector<std::uint32_t> idx(subs[s].second);
    r.Bytes(idx.data(), idx.size() * 4);
    for (auto i : idx) {
      // Indices must stay below the vertex count. On failure the half-filled mesh is released with
      // its shared pointer and the caller gets null.
      if (i >= nv) return fail("mesh index past the vertices");
    }
    mesh->SetIndices(std::move(idx), subs[s].first == 1 ? MeshTopology::Quads : MeshTopology::Triangles,
                     static_cast<int>(s));
  }
  return mesh;
}

}  // namespace ss
