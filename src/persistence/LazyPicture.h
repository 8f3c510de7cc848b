#pragma once
// A stored picture that is read only when something shows it: the album and the gallery
// list hundreds of 1024 × 1024 PNGs, and decoding them all at start would cost seconds.
// The first Thumbnail() decodes the file once, shrinks it to a small square (a box filter)
// and keeps only that; Full() decodes the whole picture each time it is asked and keeps
// nothing. A picture that cannot be read or decoded shows a plain placeholder (the error is
// logged once per picture).
#include <functional>
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace ss {

class LazyPicture {
 public:
  // Side of the kept thumbnail: an album card is about this size on the reference screen.
  static constexpr int kThumbnailSide = 256;
  using Loader = std::function<TexturePtr()>;

  explicit LazyPicture(Loader load, int thumbnailSide = kThumbnailSide);

  // The picture shrunk to at most thumbnailSide a side (never enlarged), covering it
  // whole with its pivot at the lower-left corner; decoded on the first call only.
  const SpritePtr& Thumbnail();
  // The whole picture at full size, decoded now and not kept; the placeholder when it
  // cannot be read.
  SpritePtr Full();
  bool decoded() const { return thumbnail_ != nullptr; }
  // Forgets the thumbnail (the next Thumbnail() decodes again).
  void Drop() { thumbnail_.reset(); }
  // Decodes done so far (benchmarks and tests).
  int decodes() const { return decodes_; }

  // A box-filtered copy of `source` at most `side` pixels a side, keeping its aspect.
  static TexturePtr Shrink(const Texture2D& source, int side);
  static TexturePtr Placeholder(int side);

 private:
  TexturePtr Load();

  Loader load_;
  int side_;
  SpritePtr thumbnail_;
  int decodes_ = 0;
  bool reported_ = false;
};

using LazyPicturePtr = std::shared_ptr<LazyPicture>;

}  // namespace ss
