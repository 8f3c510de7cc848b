#pragma once
// One photo-album entry: an archived level and its picture (the whole "Img.png"), read
// lazily (see LazyPicture) so an album of hundreds of creations opens at once.
#include "persistence/LazyPicture.h"

namespace ss {

struct PhotoData {
  int level = 0;
  LazyPicturePtr sprite;
};

}  // namespace ss
