/*
 * Flips its state on a click and updates the checkmark before listeners hear the new value.
 */
#include "platform/ui/Toggle.h"

namespace ss {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowCheckmark();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckmark() {
  if (GameObject* mark = checkmark.get()) mark->SetActive(isOn_);
}

}  // namespace ss
