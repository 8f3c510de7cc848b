/*
 * Connects the manager's album and gallery panels to their data: each method finds the list
 * component in the scene and hands it the data, or logs an error when the list is not there.
 */
#include "ui/AlbumScreens.h"

#include <memory>

#include "core/gameManager.h"
#include "flow/SceneObjects.h"
#include "persistence/GalleryIndex.h"
#include "persistence/GameArchive.h"
#include "persistence/PhotoAlbum.h"
#include "platform/log/Log.h"
#include "ui/GalleryList.h"
#include "ui/PhotoAlbumList.h"

namespace ss {

void AlbumScreens::InitPhotoPanel(gameManager& gm, PhotoAlbum& album) {
  auto* list = scene::Get<PhotoAlbumList>(gm.photoPanel.get());
  if (!list) {
    Log::Error("gameManager.photoPanel: no album list; the album stays empty");
    return;
  }
  // The callback can run after this call has returned, so it holds a Ref and looks up manager and
  // archive each time; if either is gone, it does nothing.
  Ref<gameManager> controller = &gm;
  list->Init(album, std::make_shared<const PhotoItem::Callback>([controller](int level, Ref<Button> btn) {
               if (gameManager* m = controller.get())
                 if (GameArchive* archive = GameArchive::Of(*m)) archive->ManualDecorate(level, btn);
             }));
}

void AlbumScreens::populateGallery(gameManager& gm, GalleryIndex& gallery) {
  GameObject* container = gm.galleryItemContainer.get();
  auto* list = container ? container->GetComponentInParent<GalleryList>() : nullptr;
  if (list) {
    list->Init(gallery);
  } else {
    // No return here: the note below still follows the gallery's count.
    Log::Error("gameManager.galleryItemContainer: not in a gallery list; the gallery shows no entries");
  }
  // Child 2 of the panel: the note shown while the gallery is empty.
  scene::SetActive(scene::Child(gm.galleryPanel.get(), 2), gallery.Count() == 0);
}

}  // namespace ss
