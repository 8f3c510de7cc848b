/*
 * Puts one entry's picture and level into the widgets and passes taps on to the shared callback.
 * IsDecorate holds the offer and the button's own active flag holds its visibility; the two can
 * differ, so both travel through state and Restore.
 */
#include "ui/PhotoItem.h"

#include <string>

#include "core/GamePorts.h"
#include "core/gameManager.h"
#include "persistence/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ss {

void PhotoItem::Awake() {
  if (listening_) return;
  Button* b = btn.get();
  if (!b) return;
  listening_ = true;
  // Bound to this item through a handle: a copy of the item re-points it to the copy.
  Ref<PhotoItem> self = this;
  b->onClick.AddListener([self] {
    if (PhotoItem* item = self.get()) item->Clicked();
  });
}

void PhotoItem::OnEnable() { Show(); }

void PhotoItem::Init(const PhotoData& data, CallbackPtr callback) {
  photoData = data;
  callback_ = std::move(callback);
  if (Label* t = txt.get()) t->SetText(std::to_string(data.level));
  if (Image* i = img.get()) i->sprite = data.sprite ? data.sprite->Thumbnail() : nullptr;
}

void PhotoItem::Clicked() {
  // The offer ends before the callback runs, so a later Show returns early and leaves the button
  // as it is.
  IsDecorate = false;
  if (callback_ && *callback_) (*callback_)(photoData.level, btn);
}

void PhotoItem::SetHasDecorate(bool isDecorate) {
  IsDecorate = isDecorate;
  if (Button* b = btn.get()) b->gameObject()->SetActive(isDecorate);
}

PublisherPort* PhotoItem::Publisher() const {
  gameManager* gm = gameManager::Instance.get();
  return gm ? gm->ports.publisher.get() : nullptr;
}

void PhotoItem::Show() {
  Button* b = btn.get();
  if (!b || !IsDecorate) return;
  const PublisherPort* p = Publisher();
  // Without a controller or publisher the button is hidden, as readiness cannot be asked.
  b->gameObject()->SetActive(p && PhotoAlbum::DecorateButtonShown(IsDecorate, b->gameObject()->activeSelf(), *p));
}

PhotoItem::State PhotoItem::state() const {
  const Button* b = btn.get();
  // activeSelf ignores hidden parents, so closing the album does not turn a shown button into a
  // hidden one.
  return {IsDecorate, b && b->gameObject()->activeSelf()};
}

void PhotoItem::Restore(const State& s) {
  IsDecorate = s.isDecorate;
  if (Button* b = btn.get()) b->gameObject()->SetActive(s.buttonShown);
}

}  // namespace ss
