#include "content/PourKeys.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace ss {

void PourKeys::Update() {
  for (std::size_t i = 0; i < kPourKeys.size(); ++i) {
    Button* button = buttons[i].get();
    if (held_[i] && (!button || !button->isPressed())) held_[i] = false;  // hidden or cancelled meanwhile
    if (!button) continue;
    if (Input::GetKeyDown(kPourKeys[i]) && !button->isPressed() && button->isActiveAndEnabled()) {
      button->OnPointerDown();
      held_[i] = button->isPressed();
    }
    if (Input::GetKeyUp(kPourKeys[i]) && held_[i]) {
      held_[i] = false;
      button->OnPointerUp(true);
    }
  }
}

void PourKeys::OnDisable() {
  // Keys still down when the keys stop listening let their buttons go, so no pour is left
  // running without a way to end it.
  for (std::size_t i = 0; i < kPourKeys.size(); ++i) {
    if (!held_[i]) continue;
    held_[i] = false;
    if (Button* button = buttons[i].get(); button && button->isPressed()) button->OnPointerUp(false);
  }
}

}  // namespace ss
