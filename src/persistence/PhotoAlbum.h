#pragma once
// The photo album's data: `listAllPhotos` (filled at start from the creation archive) and,
// per entry, whether the creation may still be decorated. The album screen builds its
// items from these and asks DecorateButtonShown whenever an item is shown.
#include <vector>

#include "persistence/CreationArchive.h"
#include "persistence/PhotoData.h"

namespace ss {

class PublisherPort;

class PhotoAlbum {
 public:
  // The rewarded position that pays for decorating an archived creation.
  static constexpr const char* kDecorateAd = "skin_tpql";

  struct Entry {
    PhotoData photo;
    // True while the creation is not decorated yet (its flag is stored false).
    bool canDecorate = false;
  };

  // LoadAllSaveData: one entry per archived folder with a picture, in listing order (the
  // picture is not read here). A stray folder is logged once and skipped.
  void LoadAllSaveData(CreationArchive& archive);
  // InitPhotoPanel's data: each entry's decorate offer from its flag.
  void ReadDecorateFlags(CreationArchive& archive);

  const std::vector<PhotoData>& listAllPhotos() const { return listAllPhotos_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // The entry of `level`, or null.
  const Entry* Find(int level) const;

  // PhotoItem.Show(): with the offer on, the button shows only while the rewarded video is
  // ready; `buttonShown` is what the item shows now, kept when the offer is off.
  static bool DecorateButtonShown(bool isDecorate, bool buttonShown, const PublisherPort& publisher);

 private:
  std::vector<PhotoData> listAllPhotos_;
  std::vector<Entry> entries_;
};

}  // namespace ss
