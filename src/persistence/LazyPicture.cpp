/*
 * Reads pictures through a caller-supplied loader and wraps them in sprites. Thumbnail() and
 * Full() both go through Load(), which turns an empty or failed read into null, and both then fall
 * back to the placeholder. Only the thumbnail path shrinks its picture and keeps the sprite.
 */
#include "persistence/LazyPicture.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace ss {
namespace {

// The placeholder: the card colour of the album, so a missing picture reads as an empty
// frame rather than a hole.
const Color kPlaceholder{1.0f, 0.96f, 0.88f, 1.0f};

}  // namespace

// A side of at least 1 keeps the placeholder and the shrunk copy from having no pixels.
LazyPicture::LazyPicture(Loader load, int thumbnailSide) : load_(std::move(load)), side_(std::max(1, thumbnailSide)) {}

TexturePtr LazyPicture::Load() {
  // Counted before the loader runs, so failed reads count too.
  ++decodes_;
  TexturePtr picture = load_ ? load_() : nullptr;
  if (picture && picture->width() > 0 && picture->height() > 0) return picture;
  if (!reported_) Log::Error("album: a stored picture could not be read (see the line before); a blank card shows");
  reported_ = true;
  return nullptr;
}

const SpritePtr& LazyPicture::Thumbnail() {
  if (thumbnail_) return thumbnail_;
  TexturePtr picture = Load();
  TexturePtr small = picture ? Shrink(*picture, side_) : Placeholder(side_);
  // A placeholder is kept like a real thumbnail, so a failed read is not tried again until Drop().
  thumbnail_ = Sprite::Create(small, Rect(0, 0, static_cast<float>(small->width()), static_cast<float>(small->height())),
                              Vector2(0, 0));
  return thumbnail_;
}

SpritePtr LazyPicture::Full() {
  TexturePtr picture = Load();
  if (!picture) picture = Placeholder(side_);
  return Sprite::Create(picture, Rect(0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())),
                        Vector2(0, 0));
}

TexturePtr LazyPicture::Shrink(const Texture2D& source, int side) {
  const int w = source.width(), h = source.height();
  const int longest = std::max(w, h);
  if (longest <= side) return std::make_shared<Texture2D>(source);
  // 1024 × 512 at side 256 gives 256 × 128; the floor of 1 keeps a very thin picture, such as 2000
  // × 3, from losing its short side.
  const int tw = std::max(1, w * side / longest), th = std::max(1, h * side / longest);
  auto out = std::make_shared<Texture2D>(tw, th);
  const std::vector<std::uint8_t>& in = source.pixels();
  std::vector<std::uint8_t>& dst = out->mutablePixels();
  for (int y = 0; y < th; ++y) {
    // Each box starts where the previous one ends, so no source row is skipped or counted twice: 5
    // rows shrunk to 2 give rows 0 to 1 and 2 to 4.
    const int y0 = y * h / th, y1 = std::max(y0 + 1, (y + 1) * h / th);
    for (int x = 0; x < tw; ++x) {
      const int x0 = x * w / tw, x1 = std::max(x0 + 1, (x + 1) * w / tw);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row = &in[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + x0) * 4];
        for (int sx = x0; sx < x1; ++sx, row += 4)
          for (int c = 0; c < 4; ++c) sum[c] += row[c];
      }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* px = &dst[(static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + x) * 4];
      // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
      for (int c = 0; c < 4; ++c) px[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  out->MarkChanged();
  return out;
}

TexturePtr LazyPicture::Placeholder(int side) { return std::make_shared<Texture2D>(side, side, kPlaceholder); }

}  // namespace ss
