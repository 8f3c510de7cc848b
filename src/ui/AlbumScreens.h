#pragma once
// The album and gallery screens the archive fills at every level start: the album's
// items (PhotoAlbumList on `photoPanel`) with ManualDecorate as their decorate callback,
// and the gallery's list (GalleryList holding `galleryItemContainer`) or, with no entry,
// the empty note (child 2 of `galleryPanel`). The scene wiring gives one to the archive.
#include "persistence/ArchiveScreens.h"

namespace ss {

class AlbumScreens final : public ArchiveScreens {
 public:
  void InitPhotoPanel(gameManager& gm, PhotoAlbum& album) override;
  void populateGallery(gameManager& gm, GalleryIndex& gallery) override;
};

}  // namespace ss
