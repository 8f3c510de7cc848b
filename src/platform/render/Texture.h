#pragma once
// RGBA8 picture in memory, rows from the top. Render targets read back into these;
// PNG files decode into and encode from them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace ss {

class Texture2D {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, Color fill = Color::clear());
  // A picture of known size whose pixels `fill` paints (over transparent black) the first
  // time anything reads or writes them: a scene builds every sprite it may show but pays
  // only for those it draws or samples. Painting keeps the version, so a renderer that
  // uploads it uploads once.
  static std::shared_ptr<Texture2D> Deferred(int width, int height, std::function<void(Texture2D&)> fill);
  // Not painted yet.
  bool deferred() const { return static_cast<bool>(fill_); }

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  // Row-major, top row first, 4 bytes a pixel.
  const std::vector<std::uint8_t>& pixels() const {
    Realise();
    return pixels_;
  }
  std::vector<std::uint8_t>& mutablePixels() {
    Realise();
    return pixels_;
  }
  // Resizes to transparent black.
  void Resize(int width, int height);
  // Resizes with every pixel `fill`.
  void Resize(int width, int height, Color32 fill);
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return Color::FromColor32(GetPixel32(x, y)); }
  void SetPixel(int x, int y, Color c);

  std::vector<std::uint8_t> EncodePNG() const;
  // Nothing, with the reason in `error`, for bytes that are not a whole PNG of at most
  // PngCheck::kMaxSide a side (checked before the decoder sees them).
  static std::optional<Texture2D> DecodePNG(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
  bool SavePNG(const std::string& path) const;
  // As DecodePNG; the error names the file.
  static std::optional<Texture2D> LoadPNG(const std::string& path, std::string* error = nullptr);

 private:
  int width_ = 0, height_ = 0;
  std::uint64_t id_ = NextId();
  std::uint64_t version_ = 1;
  std::vector<std::uint8_t> pixels_;
  std::function<void(Texture2D&)> fill_;
  void Realise() const {
    if (fill_) Paint();
  }
  void Paint() const;
  static std::uint64_t NextId();
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace ss
