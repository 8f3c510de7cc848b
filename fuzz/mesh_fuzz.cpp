// Mesh files (the creation archive's .mesh values, platform/store/MeshCodec.h). The bytes
// are decoded as they are, then again with their checksum made right, so the fuzzer
// reaches the size and index checks without having to find CRCs.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "platform/store/DurableFile.h"
#include "platform/store/MeshCodec.h"

namespace {

void Decode(const std::vector<std::uint8_t>& bytes, bool asGiven) {
  std::string why;
  auto mesh = ss::MeshCodec::Decode(bytes.data(), bytes.size(), &why);
  if (!mesh) {
    ss::fuzz::Check(!why.empty(), "a refused mesh gives no reason");
    return;
  }
  if (asGiven) ss::fuzz::Reach("mesh");
  // A mesh read from a file survives being saved and read again. (Not byte for byte: the
  // reader skips the minor version byte and reads no sub-mesh as one empty sub-mesh.)
  auto saved = ss::MeshCodec::Encode(*mesh);
  auto again = ss::MeshCodec::Decode(saved.data(), saved.size(), &why);
  ss::fuzz::Check(again != nullptr, "a decoded mesh does not read back: " + why);
  ss::fuzz::Check(ss::MeshCodec::Encode(*again) == saved, "a decoded mesh reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  std::vector<std::uint8_t> bytes(data, data + size);
  if (ss::MeshCodec::HasMagic(bytes.data(), bytes.size())) ss::fuzz::Reach("magic");
  Decode(bytes, true);
  if (bytes.size() >= 4) {
    std::uint32_t crc = ss::DurableFile::Crc32(bytes.data(), bytes.size() - 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
    Decode(bytes, false);
  }
  return 0;
}
