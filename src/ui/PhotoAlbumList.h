#pragma once
// The photo album's list (the scene object `photoPanel`): a scrolling grid of PhotoItem
// views, one per album entry in list order. The grid recycles its views, so the album
// keeps each entry's decorate offer and button state and hands them to whichever view
// shows the entry; opening the album (enabling the list) runs ShowPhotoPanel.
#include <vector>

#include "persistence/PhotoData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/PhotoItem.h"

namespace ss {

class PhotoAlbum;
class ScrollList;

class PhotoAlbumList final : public Component {
  SS_COMPONENT(PhotoAlbumList)

 public:
  Ref<ScrollList> list;

  // InitPhotoPanel: the entries of `album` in order, each offering its decorate button
  // while its creation is not decorated; `callback` is every item's decorate callback.
  void Init(const PhotoAlbum& album, PhotoItem::CallbackPtr callback);
  // ShowPhotoPanel: Show() on every item in view.
  void ShowPhotoPanel();

  int entryCount() const { return static_cast<int>(photos_.size()); }
  // The item showing entry `index` now, or null when it is out of view.
  PhotoItem* ItemOf(int index) const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // Makes this album the list's binder (the list is built before its album is filled).
  void Hook();
  void Bind(int index, GameObject& view);

  std::vector<PhotoData> photos_;
  std::vector<PhotoItem::State> states_;
  PhotoItem::CallbackPtr callback_;
};

}  // namespace ss
