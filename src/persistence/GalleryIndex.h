#pragma once
// The gallery's entries in the save store: entry i is the container "galleryData_" + i
// (tags "creamID", "decorationID", "coneID", and for procedural levels "procedural",
// "color1" … "color3") with its picture "galleryImg_" + i + ".png"; i runs from 0 to 998
// without gaps, a new entry taking the first free number.
//
// Which numbers are taken is read once per scene (the walk readers make anyway, i = 0, 1,
// … up to the first missing entry) and kept, so every later lookup — the first free
// number, whether entry i exists, the count — costs the same with 0 or 999 entries.
#include <optional>
#include <vector>

#include "persistence/LazyPicture.h"
#include "persistence/SaveKeys.h"
#include "platform/render/Texture.h"

namespace ss {

class GalleryIndex {
 public:
  static constexpr int kMaxEntries = SaveKeys::kMaxGalleryEntries;
  static constexpr int kPictureSide = 1024;

  explicit GalleryIndex(SaveStore& store = SaveStore::Default());

  // Entries 0 … Count() − 1 exist (the readers' walk; at most 999).
  int Count();
  bool Exists(int i);
  // The first free number, or −1 when all 999 are taken.
  int FirstFree();
  // Writes entry FirstFree() (record, then picture) and returns its number; −1 when the
  // gallery is full (nothing is written) or the store refused the record.
  int Add(const GalleryRecord& record, const Texture2D& picture);
  std::optional<GalleryRecord> Read(int i);
  // The entry's picture, read when first shown.
  LazyPicturePtr Picture(int i);

  SaveStore& store() { return keys_.store(); }

 private:
  void Walk();

  SaveKeys keys_;
  bool walked_ = false;
  int count_ = 0;
};

}  // namespace ss
