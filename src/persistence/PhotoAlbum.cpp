#include "persistence/PhotoAlbum.h"

#include "core/GamePorts.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace ss {

void PhotoAlbum::LoadAllSaveData(CreationArchive& archive) {
  listAllPhotos_.clear();
  entries_.clear();
  if (!Files::DirectoryExists(archive.Root())) return;
  for (int level : archive.ListLevels()) {
    // A creation without its picture (a save cut short) is not shown; nor is one with a
    // folder in the picture's place, which is set aside for the level's next save.
    if (archive.SetAsideFolder(archive.PicPath(level)) || !archive.HasPic(level)) continue;
    PhotoData photo{level, std::make_shared<LazyPicture>([path = archive.PicPath(level)]() -> TexturePtr {
                      std::string error;
                      std::optional<Texture2D> picture = Texture2D::LoadPNG(path, &error);
                      if (!picture) {
                        Log::Error("album: " + error);
                        return nullptr;
                      }
                      return std::make_shared<Texture2D>(std::move(*picture));
                    })};
    listAllPhotos_.push_back(photo);
    entries_.push_back({std::move(photo), false});
  }
}

void PhotoAlbum::ReadDecorateFlags(CreationArchive& archive) {
  for (Entry& e : entries_) e.canDecorate = !archive.LoadHasDecorate(e.photo.level);
}

const PhotoAlbum::Entry* PhotoAlbum::Find(int level) const {
  for (const Entry& e : entries_)
    if (e.photo.level == level) return &e;
  return nullptr;
}

bool PhotoAlbum::DecorateButtonShown(bool isDecorate, bool buttonShown, const PublisherPort& publisher) {
  if (!isDecorate) return buttonShown;
  return publisher.IsReady(kDecorateAd);
}

}  // namespace ss
