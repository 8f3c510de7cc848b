/*
 * Fills recycled item views from a photo vector and a state vector that share one index. Init
 * rebuilds both from the album and refreshes the list, whose callback leads to Bind; Bind saves
 * the leaving entry's state and loads the arriving one's. Updating the decorate buttons is a
 * separate step, since it depends on the publisher: it runs on enabling the list and on binding a
 * visible view.
 */
#include "ui/PhotoAlbumList.h"

#include "persistence/PhotoAlbum.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ScrollList.h"

namespace ss {

void PhotoAlbumList::Awake() { Hook(); }

void PhotoAlbumList::Hook() {
  ScrollList* l = list.get();
  if (!l || l->bindItem) return;
  Ref<PhotoAlbumList> self = this;
  l->bindItem = [self](int index, GameObject& view) {
    if (PhotoAlbumList* album = self.get()) album->Bind(index, view);
  };
}

void PhotoAlbumList::OnEnable() { ShowPhotoPanel(); }

void PhotoAlbumList::Init(const PhotoAlbum& album, PhotoItem::CallbackPtr callback) {
  photos_.clear();
  states_.clear();
  photos_.reserve(album.entries().size());
  states_.reserve(album.entries().size());
  for (const PhotoAlbum::Entry& e : album.entries()) {
    photos_.push_back(e.photo);
    // SetHasDecorate(not decorated): the button shows exactly while the offer is on.
    states_.push_back({e.canDecorate, e.canDecorate});
  }
  callback_ = std::move(callback);
  Hook();
  if (ScrollList* l = list.get()) {
    l->SetItemCount(entryCount());
    l->RefreshItems();
  }
}

void PhotoAlbumList::Bind(int index, GameObject& view) {
  auto* item = view.GetComponent<PhotoItem>();
  if (!item || index < 0 || index >= entryCount()) return;
  // The entry this view showed until now keeps what it showed.
  if (item->entryIndex >= 0 && item->entryIndex < entryCount())
    states_[static_cast<std::size_t>(item->entryIndex)] = item->state();
  // Changed only after the save above, which needs the old index.
  item->entryIndex = index;
  item->Init(photos_[static_cast<std::size_t>(index)], callback_);
  // Init leaves the offer and the button untouched, so without this the view would show the
  // previous entry's.
  item->Restore(states_[static_cast<std::size_t>(index)]);
  // A view coming into sight is enabled after this and shows itself then.
  if (view.activeInHierarchy()) item->Show();
}

PhotoItem* PhotoAlbumList::ItemOf(int index) const {
  const ScrollList* l = list.get();
  GameObject* view = l ? l->ViewOf(index) : nullptr;
  return view ? view->GetComponent<PhotoItem>() : nullptr;
}

void PhotoAlbumList::ShowPhotoPanel() {
  const ScrollList* l = list.get();
  if (!l) return;
  // The range is half-open, and items inactive in the hierarchy are skipped.
  for (int i = l->firstShown(); i < l->endShown(); ++i)
    if (PhotoItem* item = ItemOf(i); item && item->gameObject()->activeInHierarchy()) item->Show();
}

}  // namespace ss
