#pragma once
// An on / off switch: a click flips it; the checkmark object is shown while it is on.
#include "platform/ui/Selectable.h"

namespace ss {

class Toggle final : public Selectable {
  SS_COMPONENT(Toggle)

 public:
  Ref<GameObject> checkmark;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // `notify` false sets the state quietly (restoring a saved switch).
  void SetIsOn(bool on, bool notify = true);

 protected:
  void Awake() override { ShowCheckmark(); }
  void OnClicked() override { SetIsOn(!isOn_); }

 private:
  void ShowCheckmark();
  bool isOn_ = false;
};

}  // namespace ss
