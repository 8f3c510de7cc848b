#pragma once
// The album and gallery screens built on the archive's data. GameArchive fills the data at
// the start of a level and then hands them to the screens the scene wiring installed
// (GameArchive::SetScreens); without screens the data are still filled.
namespace ss {

class GalleryIndex;
class PhotoAlbum;
class gameManager;

class ArchiveScreens {
 public:
  virtual ~ArchiveScreens() = default;
  // InitPhotoPanel: one album item per album entry, in order.
  virtual void InitPhotoPanel(gameManager& gm, PhotoAlbum& album) = 0;
  // populateGallery: one list item per gallery entry 0 … Count() − 1, or the empty note.
  virtual void populateGallery(gameManager& gm, GalleryIndex& gallery) = 0;
};

}  // namespace ss
