// The store's CRC-32 (the one PNG and zlib use): the standard check value, and the same
// result however the bytes are split and wherever they start, since files are checked
// in pieces (header, then body) and buffers sit at any address.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/DurableFile.h"

namespace ss {
namespace {

// Bit by bit, straight from the polynomial.
std::uint32_t Reference(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

TEST(StoreCrc, StandardCheckValues) {
  const std::string check = "123456789";
  EXPECT_EQ(DurableFile::Crc32(check.data(), check.size()), 0xCBF43926u);
  EXPECT_EQ(DurableFile::Crc32(nullptr, 0), 0u);
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(DurableFile::Crc32(fox.data(), fox.size()), 0x414FA339u);
}

TEST(StoreCrc, AnyLengthOffsetAndSplitMatchesTheReference) {
  std::vector<std::uint8_t> bytes(300);
  std::uint32_t x = 12345;
  for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  for (std::size_t offset : {0u, 1u, 3u, 7u})
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 64u, 255u}) {
      const std::uint8_t* p = bytes.data() + offset;
      const std::uint32_t want = Reference(p, n);
      EXPECT_EQ(DurableFile::Crc32(p, n), want) << offset << "+" << n;
      for (std::size_t cut : {std::size_t{0}, n / 3, n}) {
        const std::uint32_t head = DurableFile::Crc32(p, cut);
        EXPECT_EQ(DurableFile::Crc32(p + cut, n - cut, head), want) << offset << "+" << n << " cut " << cut;
      }
    }
}

}  // namespace
}  // namespace ss
