#pragma once
// A button: fires `onClick` once when a press that began on it is released over it while
// it is interactable; `onPress` / `onRelease` bracket every press (pour buttons pour
// between them).
#include "platform/ui/Selectable.h"

namespace ss {

class Button final : public Selectable {
  SS_COMPONENT(Button)

 public:
  UiEvent<> onClick;

 protected:
  void OnClicked() override { onClick.Invoke(); }
};

}  // namespace ss
