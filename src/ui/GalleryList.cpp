/*
 * Takes a snapshot of the gallery's lazy pictures and tells the scroll list how many items to
 * show; the list then calls back into Bind for a view to fill. Hook installs that callback from
 * Awake or from Init, whichever finds the list first.
 */
#include "ui/GalleryList.h"

#include "persistence/GalleryIndex.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"

namespace ss {

void GalleryList::Awake() { Hook(); }

void GalleryList::Hook() {
  ScrollList* l = list.get();
  // A binder already in place is kept, so a second call changes nothing.
  if (!l || l->bindItem) return;
  Ref<GalleryList> self = this;
  l->bindItem = [self](int index, GameObject& view) {
    if (GalleryList* gallery = self.get()) gallery->Bind(index, view);
  };
}

void GalleryList::Init(GalleryIndex& gallery) {
  const int n = gallery.Count();
  pictures_.clear();
  pictures_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pictures_.push_back(gallery.Picture(i));
  Hook();
  if (ScrollList* l = list.get()) {
    l->SetItemCount(n);
    l->RefreshItems();
  }
}

void GalleryList::Bind(int index, GameObject& view) {
  if (index < 0 || index >= entryCount()) return;
  // The item template's child 1 holds the picture.
  if (view.transform().childCount() < 2) return;
  auto* image = view.transform().GetChild(1)->gameObject().GetComponent<Image>();
  const LazyPicturePtr& picture = pictures_[static_cast<std::size_t>(index)];
  // A missing picture clears the sprite, so a reused view does not keep an older one.
  if (image) image->sprite = picture ? picture->Thumbnail() : nullptr;
}

}  // namespace ss
