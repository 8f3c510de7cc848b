// Mesh files (the save store's mesh values) whose checksum is right but whose counts are not:
// every count is held against the bytes present before the decoder allocates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/DurableFile.h"
#include "platform/store/MeshCodec.h"
#include "platform/store_test_util.h"
#include "support/AllocationCeiling.h"

namespace ss {
namespace {

// Builds byte images of mesh files in memory and runs them through MeshCodec::Decode under an
// AllocationCeiling of 1 << 20 (1048576) bytes. MeshFile lays out header, body and trailing
// checksum from the counts it is given, so a case can claim more than its body holds. The refusal
// test expects a null mesh, an error text and no single request above the ceiling. The last test
// sends an encoder-made mesh through the same ceiling, to show that the limit leaves room for a
// real one.
constexpr std::size_t kCeiling = 1 << 20;

struct SubMeshCounts {
  std::uint32_t topology, indexCount;
};

// A mesh file with the given header counts, `body` bytes after the header and a correct
// checksum.
std::vector<std::uint8_t> MeshFile(std::uint32_t vertices, std::uint32_t normals, std::uint32_t uvs,
                                   const std::vector<SubMeshCounts>& subs, std::uint32_t subCount,
                                   const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> out = {'S', 'S', 'M', 'E', 'S', 'H', 1, 0};
  auto u32 = [&](std::uint32_t v) {
    // Lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  u32(vertices), u32(normals), u32(uvs), u32(subCount);
  // The pairs come from subs but the count above from subCount, so the two can disagree: "header
  // cut short" claims one sub-mesh and writes none.
  for (auto s : subs) u32(s.topology), u32(s.indexCount);
  for (std::uint8_t b : body) out.push_back(b);
  // The arguments are evaluated before u32 appends anything, so the checksum covers every byte
  // ahead of itself.
  u32(DurableFile::Crc32(out.data(), out.size()));
  return out;
}

// n counts floats, not vertices: Floats(9) is 36 zero bytes, enough for three positions.
std::vector<std::uint8_t> Floats(int n) { return std::vector<std::uint8_t>(static_cast<std::size_t>(n) * 4, 0); }

TEST(MeshLimits, CountsTheBytesCannotHoldAreRefusedBeforeAllocating) {
  const std::uint32_t kHuge = 0xFFFFFFFFu;
  std::vector<std::uint8_t> indexPastEnd = Floats(9);  // three vertices
  for (std::uint32_t i : {0u, 1u, 3u}) {
    for (int shift = 0; shift < 32; shift += 8) indexPastEnd.push_back(static_cast<std::uint8_t>(i >> shift));
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  };
  // In the summing case kHuge / 12 + 1 is 357913942, and at 12 bytes each that is 2^32 + 8. In
  // 32-bit arithmetic each array would wrap to 8 bytes and seem to fit the 12-byte body.
  const std::vector<Case> cases = {
      {"2^32 - 1 vertices", MeshFile(kHuge, 0, 0, {}, 0, Floats(3))},
      {"2^32 - 1 normals", MeshFile(1, kHuge, 0, {}, 0, Floats(3))},
      {"2^32 - 1 uvs", MeshFile(1, 0, kHuge, {}, 0, Floats(3))},
      {"2^32 - 1 sub-meshes", MeshFile(1, 0, 0, {{0, 0}}, kHuge, Floats(3))},
      {"2^32 - 1 indices", MeshFile(3, 0, 0, {{0, kHuge}}, 1, Floats(9))},
      {"counts summing past 2^32 bytes", MeshFile(kHuge / 12 + 1, kHuge / 12 + 1, 0, {}, 0, Floats(3))},
      {"unknown topology", MeshFile(3, 0, 0, {{2, 0}}, 1, Floats(9))},
      {"quads of 3 indices", MeshFile(3, 0, 0, {{1, 3}}, 1, indexPastEnd)},
      {"index past the vertices", MeshFile(3, 0, 0, {{0, 3}}, 1, indexPastEnd)},
      {"header cut short", MeshFile(3, 0, 0, {}, 1, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    test::AllocationCeiling ceiling(kCeiling);
    EXPECT_EQ(MeshCodec::Decode(c.file.data(), c.file.size(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_LE(ceiling.largestRequest(), ceiling.limit());
  }
}

TEST(MeshLimits, AWholeMeshStillDecodes) {
  auto bytes = MeshCodec::Encode(test::QuadStrip());
  test::AllocationCeiling ceiling(kCeiling);
  // Encoding is finished before the ceiling is set up, so only decoding runs under it.
  auto mesh = MeshCodec::Decode(bytes.data(), bytes.size());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertices(), test::QuadStrip().vertices());
  EXPECT_EQ(mesh->GetIndices(0), test::QuadStrip().GetIndices(0));
}

}  // namespace
}  // namespace ss
