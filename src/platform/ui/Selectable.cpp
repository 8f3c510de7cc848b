#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace ss {

void Selectable::OnPointerDown() {
  if (!IsInteractable()) return;
  pressed_ = true;
  onPress.Invoke();
}

void Selectable::OnPointerUp(bool over) {
  if (!pressed_) return;
  pressed_ = false;
  onRelease.Invoke();
  if (over && IsInteractable()) OnClicked();
}

void Selectable::OnPointerCancel() {
  if (!pressed_) return;
  pressed_ = false;
  onRelease.Invoke();
}

void Selectable::OnDisable() {
  // A control hidden mid-press must not stay squashed or report a later release.
  pressed_ = false;
  scale_ = 1;
  velocity_ = 0;
  ApplyScale();
}

void Selectable::ApplyScale() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->visualScale = scale_;
}

void Selectable::Update() {
  const float target = pressed_ ? pressedScale : 1.0f;
  if (std::fabs(scale_ - target) < 1e-4f && std::fabs(velocity_) < 1e-3f) {
    if (scale_ != target) {
      scale_ = target;
      velocity_ = 0;
      ApplyScale();
    }
    return;
  }
  // A damped spring in unscaled time (the UI keeps moving while the game is paused):
  // pressing settles fast without bounce, releasing overshoots slightly and springs back.
  const float omega = pressed_ ? 40.0f : 26.0f;
  const float zeta = pressed_ ? 1.0f : 0.45f;
  float dt = std::min(Time::unscaledDeltaTime(), 0.1f);
  while (dt > 0) {
    const float h = std::min(dt, 1.0f / 240.0f);
    const float accel = -omega * omega * (scale_ - target) - 2 * zeta * omega * velocity_;
    velocity_ += accel * h;
    scale_ += velocity_ * h;
    dt -= h;
  }
  ApplyScale();
}

}  // namespace ss
