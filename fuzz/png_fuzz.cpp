// PNG, as textures and the save store's images read it (Texture2D::DecodePNG over
// stb_image). Stages follow the decoder's own order: the signature, a whole IHDR first,
// then each chunk header after it, and the first IDAT.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "platform/render/Texture.h"

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void RecordStages(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return;
  ss::fuzz::Reach("signature");
  std::size_t at = 8;
  bool first = true;
  while (size - at >= 8) {
    std::uint32_t length = Be32(data + at);
    const std::uint8_t* type = data + at + 4;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || size - at < 8 + 13 + 4) return;
      ss::fuzz::Reach("ihdr");
      first = false;
    } else {
      ss::fuzz::Reach("chunk");
      if (std::memcmp(type, "IDAT", 4) == 0) {
        ss::fuzz::Reach("idat");
        return;
      }
    }
    if (length > size - at - 8 || size - at - 8 - length < 4) return;
    at += 8 + std::size_t{length} + 4;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  RecordStages(data, size);
  auto image = ss::Texture2D::DecodePNG(data, size);
  if (!image) return 0;
  ss::fuzz::Reach("decoded");
  ss::fuzz::Check(image->width() > 0 && image->height() > 0, "a decoded PNG has no pixels");
  ss::fuzz::Check(image->pixels().size() == std::size_t(image->width()) * std::size_t(image->height()) * 4,
                  "a decoded PNG's pixel buffer does not match its size");
  // What we write we read back unchanged (RGBA8).
  auto encoded = image->EncodePNG();
  auto again = ss::Texture2D::DecodePNG(encoded.data(), encoded.size());
  ss::fuzz::Check(again && again->width() == image->width() && again->height() == image->height() &&
                      again->pixels() == image->pixels(),
                  "a decoded PNG does not survive encoding and decoding");
  return 0;
}
