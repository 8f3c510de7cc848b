#include "platform/render/PngCheck.h"

#include <cstring>

#include "platform/store/DurableFile.h"

namespace ss {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate turns one byte into at most 1032 (a 258-byte match in two one-bit codes); the
// slack covers the stream's first bytes.
constexpr std::uint64_t kMaxExpansion = 1032;
constexpr std::uint64_t kExpansionSlack = 1032;

std::uint32_t Be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

bool IsChunkType(const std::uint8_t* p) {
  for (int i = 0; i < 4; ++i) {
    if (!((p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z'))) return false;
  }
  return true;
}

// Samples per pixel of a colour type, 0 for an unknown type or a depth it does not allow.
int Channels(int colorType, int depth) {
  switch (colorType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
    case 2:
      return depth == 8 || depth == 16 ? 3 : 0;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
    case 4:
      return depth == 8 || depth == 16 ? 2 : 0;
    case 6:
      return depth == 8 || depth == 16 ? 4 : 0;
    default:
      return 0;
  }
}

}  // namespace

std::string PngCheck::Check(const std::uint8_t* data, std::size_t size) {
  if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
    return "not a PNG file";
  std::size_t at = sizeof kSignature;
  bool haveHeader = false;
  std::uint64_t imageBytes = 0;  // compressed pixels, over every image data chunk
  std::uint64_t pixelBytes = 0;  // the least the header's picture decompresses to
  for (;;) {
    const std::string where = " at byte " + std::to_string(at);
    const std::size_t left = size - at;
    if (left == 0) return "no end chunk";
    if (left < 8) return "truncated chunk" + where;
    const std::uint8_t* chunk = data + at;
    const std::uint32_t length = Be32(chunk);
    if (!IsChunkType(chunk + 4)) return "not a chunk" + where;
    const std::string name = "chunk " + std::string(reinterpret_cast<const char*>(chunk + 4), 4) + where;
    // Length, type and checksum take 12 of the bytes left.
    const std::size_t room = left < 12 ? 0 : left - 12;
    if (left < 12 || length > room)
      return name + " claims " + std::to_string(length) + " bytes where " + std::to_string(room) + " are left";
    if (DurableFile::Crc32(chunk + 4, 4 + std::size_t{length}) != Be32(chunk + 8 + length))
      return name + ": checksum mismatch";
    const std::uint8_t* body = chunk + 8;
    const bool isHeader = std::memcmp(chunk + 4, "IHDR", 4) == 0;
    if (haveHeader == isHeader) return isHeader ? name + ": a second header" : name + ": the header must come first";
    if (isHeader) {
      if (length != 13) return name + ": header of " + std::to_string(length) + " bytes, not 13";
      const std::uint32_t width = Be32(body), height = Be32(body + 4);
      const int depth = body[8], channels = Channels(body[9], depth);
      if (width == 0 || height == 0) return name + ": picture without pixels";
      if (width > kMaxSide || height > kMaxSide)
        return name + ": picture of " + std::to_string(width) + " x " + std::to_string(height) + " is over " +
               std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
      if (channels == 0) return name + ": unknown colour type or bit depth";
      if (body[10] != 0 || body[11] != 0 || body[12] > 1) return name + ": unknown compression, filter or interlace";
      pixelBytes = std::uint64_t{width} * height * static_cast<std::uint64_t>(channels * depth) / 8;
      haveHeader = true;
    } else if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
      // The decoder copies an empty chunk out of a buffer it has not made yet.
      if (length == 0) return name + ": empty image data";
      imageBytes += length;
    } else if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
      if (imageBytes == 0) return name + ": no image data before the end";
      if (pixelBytes > imageBytes * kMaxExpansion + kExpansionSlack)
        return "image data of " + std::to_string(imageBytes) + " bytes cannot hold the " + std::to_string(pixelBytes) +
               " bytes of pixels the header declares";
      return {};  // what follows the end chunk is not read
    }
    at += 12 + std::size_t{length};
  }
}

}  // namespace ss
