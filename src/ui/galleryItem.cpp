/*
 * Turns a tap on a gallery list item into a coroutine on the game manager for the entry the item
 * stands for at that moment.
 */
#include "ui/galleryItem.h"

#include "core/gameManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollList.h"
#include "ui/GalleryView.h"

namespace ss {

void galleryItem::Awake() {
  // A controller that is already set is kept; the search by tag only fills an empty reference.
  if (!gameManagerScript)
    if (GameObject* manager = GameObject::FindWithTag("manager"))
      gameManagerScript = manager->GetComponent<gameManager>();
  if (listening_) return;
  if (auto* button = gameObject()->GetComponent<Button>()) {
    listening_ = true;
    Ref<galleryItem> self = this;
    button->onClick.AddListener([self] {
      if (galleryItem* item = self.get()) item->click();
    });
  }
}

int galleryItem::entry() const {
  const ScrollList* list = gameObject()->GetComponentInParent<ScrollList>();
  return list ? list->IndexOf(gameObject()) : -1;
}

void galleryItem::click() {
  gameManager* gm = gameManagerScript.get();
  const int id = entry();
  // Entry 0 is valid, so only a negative index means that there is no entry.
  if (!gm || id < 0) {
    Log::Warning("galleryItem: no controller or no entry behind this item; the tap is ignored");
    return;
  }
  gm->StartCoroutine(showGalleryItem(*gm, id));
}

}  // namespace ss
