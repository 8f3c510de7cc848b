#pragma once
// Compact binary form of a mesh, used by the save store for mesh values (the creation
// archive's ".mesh" files). Little-endian, all platforms we build for are.
//
//   "SSMESH" 0x01 0x00                      magic and format version
//   u32 vertexCount, normalCount, uvCount, subMeshCount
//   per sub-mesh: u32 topology (0 triangles, 1 quads), u32 indexCount
//   f32 x y z per vertex, f32 x y z per normal, f32 u v per uv, u32 indices per sub-mesh
//   u32 CRC-32 of everything before it
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace ss {

class MeshCodec {
 public:
  static std::vector<std::uint8_t> Encode(const Mesh& mesh);
  // Nullptr with `error` set when the bytes are not a whole, consistent mesh (wrong magic,
  // truncated, checksum mismatch, an index past the vertices).
  static MeshPtr Decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
  static bool HasMagic(const std::uint8_t* data, std::size_t size);
};

}  // namespace ss
