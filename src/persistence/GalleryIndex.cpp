#include "persistence/GalleryIndex.h"

#include "platform/log/Log.h"

namespace ss {

GalleryIndex::GalleryIndex(SaveStore& store) : keys_(store) {}

void GalleryIndex::Walk() {
  if (walked_) return;
  walked_ = true;
  count_ = keys_.GalleryEntryCount();
}

int GalleryIndex::Count() {
  Walk();
  return count_;
}

bool GalleryIndex::Exists(int i) {
  Walk();
  return i >= 0 && i < count_;
}

int GalleryIndex::FirstFree() {
  Walk();
  return count_ < kMaxEntries ? count_ : -1;
}

int GalleryIndex::Add(const GalleryRecord& record, const Texture2D& picture) {
  const int i = FirstFree();
  if (i < 0) {
    Log::Info("gallery: all " + std::to_string(kMaxEntries) + " entries are taken; this creation is not added");
    return -1;
  }
  // The picture first: the record's container is what makes the entry exist, so a crash in
  // between leaves a stray picture the next entry overwrites, never an entry without one.
  if (!keys_.store().SaveImage(SaveKeys::GalleryImageKey(i), picture)) return -1;
  keys_.WriteGalleryRecord(i, record);
  if (!keys_.GalleryEntryExists(i)) return -1;
  ++count_;
  return i;
}

std::optional<GalleryRecord> GalleryIndex::Read(int i) {
  if (!Exists(i)) return std::nullopt;
  return keys_.ReadGalleryRecord(i);
}

LazyPicturePtr GalleryIndex::Picture(int i) {
  // The store is the scene's (the default one), which outlives the scene's list items.
  SaveStore* store = &keys_.store();
  return std::make_shared<LazyPicture>([store, key = SaveKeys::GalleryImageKey(i)]() -> TexturePtr {
    if (!store->Exists(key)) {
      Log::Error("gallery: the picture \"" + key + "\" is missing");
      return nullptr;
    }
    return store->LoadImage(key);
  });
}

}  // namespace ss
