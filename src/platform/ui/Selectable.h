#pragma once
// Base of the controls a press can use (buttons, toggles): interactable state with the
// disabled look, press and release events, and the squash on press (scale 0.92 while
// held, springing back with a little overshoot on release). The squash is the UI's own
// scale on top of the transform's, so it never fights a scale tween on the same object.
#include "platform/core/GameObject.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiPointer.h"

namespace ss {

class Selectable : public Component, public PointerHandler {
 public:
  float pressedScale = 0.92f;
  UiEvent<> onPress;
  UiEvent<> onRelease;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable itself and not under an opacity group that turned interaction off.
  bool IsInteractable() const { return interactable_ && groupAllows_; }
  bool isPressed() const { return pressed_; }
  // The squash factor now drawn (1 at rest).
  float pressScale() const { return scale_; }

  void OnPointerDown() override;
  void OnPointerUp(bool over) override;
  void OnPointerCancel() override;

 protected:
  virtual void OnClicked() {}
  void Update() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  void ApplyScale();
  bool interactable_ = true;
  bool groupAllows_ = true;  // set by the UI system's walk each frame
  bool pressed_ = false;
  float scale_ = 1, velocity_ = 0;
};

}  // namespace ss
