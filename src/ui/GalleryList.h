#pragma once
// The gallery's list (the object holding `galleryItemContainer`): a scrolling grid of
// copies of `galleryItemPrefab`, one per gallery entry 0 … n − 1, each showing its entry's
// picture in the image of its child 1. Pictures are read when an item first shows them.
#include <vector>

#include "persistence/LazyPicture.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class GalleryIndex;
class ScrollList;

class GalleryList final : public Component {
  SS_COMPONENT(GalleryList)

 public:
  Ref<ScrollList> list;

  // populateGallery's list: entries 0 … gallery.Count() − 1.
  void Init(GalleryIndex& gallery);
  int entryCount() const { return static_cast<int>(pictures_.size()); }

 protected:
  void Awake() override;

 private:
  void Hook();
  void Bind(int index, GameObject& view);

  std::vector<LazyPicturePtr> pictures_;
};

}  // namespace ss
