/*
 * Connects the MultiClickButton on the same object to the current publisher's debug dialog.
 */
#include "ui/ZTDebugDialog.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/services/Publisher.h"
#include "ui/MultiClickButton.h"

namespace ss {

void ZTDebugDialog::Awake() {
  if (listening_) return;
  auto* button = gameObject()->GetComponent<MultiClickButton>();
  if (!button) return;
  // Set only once a button is found, so an Awake without one can be repeated.
  listening_ = true;
  Ref<ZTDebugDialog> self = this;
  button->onClick.AddListener([self] {
    if (ZTDebugDialog* d = self.get()) d->BtnClick();
  });
}

void ZTDebugDialog::BtnClick() {
  Log::Info("Open ZT");
  if (Publisher* p = Publisher::Current()) p->OpenDebugDialog();
}

}  // namespace ss
