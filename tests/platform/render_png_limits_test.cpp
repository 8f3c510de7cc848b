// PNG decoding of files the game did not write itself (path keys, a damaged store image):
// the sizes a file declares are checked against the bytes it holds before the decoder
// allocates, and pictures above 8192 × 8192 are refused. Each damaged file is tiny; the
// allocation ceiling shows what it would have made the decoder ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/store/DurableFile.h"
#include "platform/store/SaveStore.h"
#include "platform/store_test_util.h"
#include "support/AllocationCeiling.h"
#include "support/TempDir.h"

namespace ss {
namespace {

// Far above what the largest picture below needs, far below what the damaged ones claim.
constexpr std::size_t kCeiling = 4 << 20;
const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  std::string body = type + data;
  return Be32(static_cast<std::uint32_t>(data.size())) + body + Be32(DurableFile::Crc32(body.data(), body.size()));
}

std::string Ihdr(std::uint32_t width, std::uint32_t height) {
  return Chunk("IHDR", Be32(width) + Be32(height) + std::string("\x08\x06\x00\x00\x00", 5));  // RGBA, 8 bits
}

std::string Png(const Texture2D& picture) {
  auto bytes = picture.EncodePNG();
  return std::string(bytes.begin(), bytes.end());
}

// The compressed pixels of an encoded picture (its image chunks' data, joined).
std::string ImageDataOf(const std::string& png) {
  std::string data;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::uint32_t length = static_cast<std::uint32_t>(
        static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
        static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]));
    if (png.compare(at + 4, 4, "IDAT") == 0) data += png.substr(at + 8, length);
    at += 12 + length;
  }
  return data;
}

std::optional<Texture2D> Decode(const std::string& png) {
  return Texture2D::DecodePNG(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
}

struct Refused {
  const char* name;
  std::string bytes;
};

std::vector<Refused> RefusedPngs() {
  const std::string pixel = ImageDataOf(Png(Texture2D(1, 1, Color::red())));
  const std::string end = Chunk("IEND", "");
  std::string badCrc = Png(test::Checker());
  badCrc[8 + 8 + 13] ^= 0x01;  // last byte of the header chunk's checksum
  std::string noEnd = Png(test::Checker());
  noEnd.resize(noEnd.size() - 12);
  return {
      // 8 signature + 25 header + 8 of an image chunk that claims 2 GB + 1 byte of it.
      {"42 bytes, image chunk of 2 GB", kSignature + Ihdr(1, 1) + Be32(0x7fffffff) + "IDAT" + "x"},
      {"empty first image chunk", kSignature + Ihdr(1, 1) + Chunk("IDAT", "") + Chunk("IDAT", pixel) + end},
      {"header of 16384 x 16384", kSignature + Ihdr(16384, 16384) + Chunk("IDAT", pixel) + end},
      {"header of 8192 x 8192 over a pixel's data", kSignature + Ihdr(8192, 8192) + Chunk("IDAT", pixel) + end},
      {"8193 pixels wide", Png(Texture2D(8193, 1, Color::red()))},
      {"8193 pixels high", Png(Texture2D(1, 8193, Color::red()))},
      {"zero width", kSignature + Ihdr(0, 1) + Chunk("IDAT", pixel) + end},
      {"chunk running past the end", kSignature + Ihdr(1, 1) + Be32(1000) + "tEXt" + "abc"},
      {"header checksum damaged", badCrc},
      {"no end chunk", noEnd},
      {"signature only", kSignature},
  };
}

TEST(PngLimits, DamagedOrOversizePicturesAreRefusedBeforeTheDecoderAllocates) {
  for (const auto& c : RefusedPngs()) {
    SCOPED_TRACE(c.name);
    test::AllocationCeiling ceiling(kCeiling);
    EXPECT_FALSE(Decode(c.bytes).has_value());
    EXPECT_LE(ceiling.largestRequest(), ceiling.limit());
  }
}

TEST(PngLimits, PicturesUpToTheLimitDecode) {
  for (auto [w, h] : {std::pair{5, 3}, {8192, 1}, {1, 8192}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Texture2D picture = w == 5 ? test::Checker() : Texture2D(w, h, Color(0.2f, 0.4f, 0.6f, 1));
    std::string png = Png(picture);
    test::AllocationCeiling ceiling(kCeiling);
    auto back = Decode(png);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width(), w);
    EXPECT_EQ(back->height(), h);
    EXPECT_EQ(back->pixels(), picture.pixels());
  }
}

TEST(PngLimits, TheStoreRefusesADamagedPictureUnderAPathKeyAndAPlainKey) {
  test::TempDir dir;
  LogCapture log;
  const std::string claims2Gb = RefusedPngs()[0].bytes;
  const std::string pathKey = dir.str() + "/Gallery/1/Img.png";
  {
    SaveStore store(dir.str());
    ASSERT_TRUE(store.SaveImage(pathKey, test::Checker()));
    ASSERT_TRUE(store.SaveImage("galleryImg_1.png", test::Checker()));
  }
  test::WriteRaw(pathKey, claims2Gb);
  std::filesystem::remove(pathKey + ".bak");
  for (const auto& f : test::FilesContaining(dir.str() + "/store/images", "galleryImg_1")) test::WriteRaw(f, claims2Gb);

  SaveStore store(dir.str());
  test::AllocationCeiling ceiling(kCeiling);
  EXPECT_EQ(store.LoadImage(pathKey), nullptr);
  EXPECT_EQ(store.LoadImage("galleryImg_1.png"), nullptr);
  EXPECT_LE(ceiling.largestRequest(), ceiling.limit());
  EXPECT_GE(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace ss
