#pragma once
// The controller's creation archive, gallery and album (its ArchivePort): the operations
// the level start and the level end call, on the archive, gallery and album data of this
// scene load. The scene wiring installs one per controller.
//
//   start:  CheckDate, LoadAllSaveData (settles interrupted saves first), InitPhotoPanel,
//           populateGallery
//   finish: SaveAllSkinData (the dispenser's strands, their colours, the match picture
//           and the flag, swapped in whole)
//   decorate: LoadAllSkinData(level) rebuilds an archived creation as switched-off skins;
//           TakeScreenShot(decorationID) writes a gallery entry
#include <memory>

#include "core/GamePorts.h"
#include "persistence/ArchiveScreens.h"
#include "persistence/CreationArchive.h"
#include "persistence/GalleryIndex.h"
#include "persistence/PhotoAlbum.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"

namespace ss {

class Button;
class CreamDispenser;
class gameManager;

class GameArchive final : public ArchivePort {
 public:
  explicit GameArchive(gameManager& gm, SaveStore& store = SaveStore::Default());

  // The archive port of `gm` when it is a GameArchive, else null (the screens find their
  // data through this).
  static GameArchive* Of(gameManager& gm);

  void SetScreens(std::shared_ptr<ArchiveScreens> screens) { screens_ = std::move(screens); }

  // --- ArchivePort ---
  void LoadAllSaveData() override;
  void InitPhotoPanel() override;
  void populateGallery() override;
  void SaveAllSkinData() override;
  void LoadAllSkinData(int level) override;
  bool LoadHasDecorate(int level) override;
  void TakeScreenShot(int decorationID) override;
  void CheckDate() override;

  // gameManager.TakePictures(): the match view's picture.
  TexturePtr TakePictures();
  // The album items' decorate callback: after the "skin_tpql" video succeeds the button
  // goes and the controller's decoration port decorates the creation; any other outcome
  // leaves everything as it was.
  void ManualDecorate(int level, Ref<Button> btn);
  // The decorated creation's new picture, from the album camera's `photoTexture`, stored
  // over the old one with the creation marked decorated. False when nothing was stored.
  bool StoreDecoratedPicture(int level);

  CreationArchive& archive() { return archive_; }
  GalleryIndex& gallery() { return gallery_; }
  PhotoAlbum& album() { return album_; }

 private:
  CreamDispenser* Dispenser();

  Ref<gameManager> gm_;
  CreationArchive archive_;
  GalleryIndex gallery_;
  PhotoAlbum album_;
  std::shared_ptr<ArchiveScreens> screens_;
  bool repaired_ = false;
};

}  // namespace ss
