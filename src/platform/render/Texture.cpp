/*
 * Holds the pixel storage of a picture, its painting on demand and its trip to and from PNG. Code
 * that touches pixels_ calls Realise first, which runs a pending fill through Paint; Resize
 * instead drops the pending fill, as it replaces the contents. Changes raise the version, while
 * painting leaves it as it was.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <atomic>
#include <cstring>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/PngCheck.h"

namespace ss {

// Atomic, so textures made on different threads still get different ids.
std::uint64_t Texture2D::NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Texture2D::Texture2D(int width, int height, Color fill) { Resize(width, height, fill.ToColor32()); }

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height, std::function<void(Texture2D&)> fill) {
  auto t = std::make_shared<Texture2D>();
  t->width_ = width < 0 ? 0 : width;
  t->height_ = height < 0 ? 0 : height;
  t->fill_ = std::move(fill);
  return t;
}

void Texture2D::Paint() const {
  // Reading a deferred picture is still reading: it is never const data underneath (only
  // Deferred makes one, on the heap), and what it paints is what it always showed.
  auto* self = const_cast<Texture2D*>(this);
  // The fill is taken out of the member before it runs: Resize clears fill_, and the fill's own
  // SetPixel calls go through Realise, which would start Paint again if it were still set. A
  // moved-from std::function has an unspecified value, hence the explicit null after it.
  const std::function<void(Texture2D&)> fill = std::move(self->fill_);
  self->fill_ = nullptr;
  const std::uint64_t version = version_;
  self->Resize(width_, height_);
  fill(*self);
  // Resize and SetPixel have raised the version by now, so the saved one is put back.
  self->version_ = version;
}

void Texture2D::Resize(int width, int height) {
  fill_ = nullptr;  // new contents replace a picture not painted yet
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  MarkChanged();
}

void Texture2D::Resize(int width, int height, Color32 fill) {
  fill_ = nullptr;
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // One pass over the memory: a first row of the colour, then copies of it, instead of
  // zeroing everything and writing every byte again (a font atlas is megabytes).
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  // clear keeps the capacity, so refilling at the same or a smaller size needs no new allocation
  // for the pixels.
  pixels_.clear();
  pixels_.reserve(rowBytes * static_cast<std::size_t>(height_));
  if (rowBytes > 0 && height_ > 0) {
    std::vector<std::uint8_t> row(rowBytes);
    for (std::size_t i = 0; i < rowBytes; i += 4) {
      row[i] = fill.r;
      row[i + 1] = fill.g;
      row[i + 2] = fill.b;
      row[i + 3] = fill.a;
    }
    for (int y = 0; y < height_; ++y) pixels_.insert(pixels_.end(), row.begin(), row.end());
  }
  MarkChanged();
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  Realise();
  // Four bytes a pixel: at width 4, pixel (1, 2) starts at byte (2 × 4 + 1) × 4 = 36. The cast
  // makes the product size_t, so it can't overflow int.
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Painting has to come before the write, or a later paint would cover this pixel.
  Realise();
  Color32 v = c.ToColor32();
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = v.r;
  p[1] = v.g;
  p[2] = v.b;
  p[3] = v.a;
  MarkChanged();
}

// The PNG writer may call this several times for one picture, so each chunk is appended to the
// vector passed as context.
static void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A picture with a zero side encodes to no bytes, which SavePNG takes as failure and writes no
// file.
std::vector<std::uint8_t> Texture2D::EncodePNG() const {
  std::vector<std::uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  Realise();
  stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, pixels_.data(), width_ * 4);
  return out;
}

std::optional<Texture2D> Texture2D::DecodePNG(const std::uint8_t* data, std::size_t size, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Texture2D> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The decoder takes its length as an int, so a larger size would not survive the cast below.
  if (size > 0x7fffffff) return fail("PNG file over 2 GB");
  // The decoder trusts the sizes inside the file: they are checked against its bytes first.
  if (std::string why = PngCheck::Check(data, size); !why.empty()) return fail(why);
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, so the buffer is w × h × 4 bytes, just what
  // Resize allocates: 24 for a 3 by 2 picture.
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) return fail(std::string("undecodable PNG: ") + stbi_failure_reason());
  Texture2D t;
  t.Resize(w, h);
  std::memcpy(t.pixels_.data(), px, t.pixels_.size());
  stbi_image_free(px);
  return t;
}

bool Texture2D::SavePNG(const std::string& path) const {
  auto bytes = EncodePNG();
  if (bytes.empty()) return false;
  return Files::WriteAtomic(path, bytes.data(), bytes.size());
}

std::optional<Texture2D> Texture2D::LoadPNG(const std::string& path, std::string* error) {
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::string why;
  // The reason goes to a local string first, so the path can be put in front of it and a null
  // error pointer is fine.
  auto picture = DecodePNG(bytes->data(), bytes->size(), &why);
  if (!picture && error) *error = path + ": " + why;
  return picture;
}

}  // namespace ss
