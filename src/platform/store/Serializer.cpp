/*
 * Wraps a payload in a checksummed header and unwraps it again. Frame writes each header field at
 * a fixed offset and Unframe reads it from the same place, so the two must change together.
 * Unframe assigns the caller's payload last, so a refused frame leaves it as it was.
 */
#include "platform/store/Serializer.h"

#include <bit>
#include <cstring>

#include "platform/store/DurableFile.h"

static_assert(std::endian::native == std::endian::little, "the frame header is written in native little-endian order");

namespace ss {
namespace {
constexpr std::uint8_t kMagic[8] = {'S', 'S', 'D', 'A', 'T', 'A', 1, 0};
constexpr std::size_t kHeader = 8 + 8 + 4;
}  // namespace

std::vector<std::uint8_t> Serializer::Frame(const std::string& payload) {
  std::vector<std::uint8_t> out(kHeader + payload.size());
  std::uint64_t length = payload.size();
  std::uint32_t crc = DurableFile::Crc32(payload.data(), payload.size());
  std::memcpy(out.data(), kMagic, 8);
  std::memcpy(out.data() + 8, &length, 8);
  std::memcpy(out.data() + 16, &crc, 4);
  if (!payload.empty()) std::memcpy(out.data() + kHeader, payload.data(), payload.size());
  return out;
}

bool Serializer::Unframe(const std::vector<std::uint8_t>& bytes, std::string& payload, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.empty()) return fail("empty file");
  // Six bytes, not eight, so another version gets its own message below.
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 6) != 0) return fail("not a data file");
  if (bytes[6] != kMagic[6]) return fail("unknown data file version");
  std::uint64_t length;
  std::uint32_t crc;
  std::memcpy(&length, bytes.data() + 8, 8);
  std::memcpy(&crc, bytes.data() + 16, 4);
  // Subtracting cannot wrap after the size check, while adding kHeader to a huge length could. A
  // 25-byte file leaves 5, so a length of 6 is refused.
  if (length > bytes.size() - kHeader) return fail("truncated");
  if (DurableFile::Crc32(bytes.data() + kHeader, length) != crc) return fail("checksum mismatch");
  payload.assign(reinterpret_cast<const char*>(bytes.data() + kHeader), length);
  return true;
}

}  // namespace ss
