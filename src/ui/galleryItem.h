#pragma once
// One gallery list item (a copy of `galleryItemPrefab`): tapping it opens the gallery view
// of its entry. The list recycles its items as it scrolls, so the entry is the one the
// list shows in it now (the place it stands for among the list's items).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class gameManager;

class galleryItem final : public Component {
  SS_COMPONENT(galleryItem)

 public:
  // The controller: the component of the scene object tagged "manager".
  Ref<gameManager> gameManagerScript;

  // Starts showGalleryItem(entry) on the controller.
  void click();
  // The entry shown, or −1 outside a gallery list.
  int entry() const;

 protected:
  void Awake() override;

 private:
  bool listening_ = false;  // the button's handler is added once, and copies keep it
};

}  // namespace ss
