/*
 * Counts closely spaced taps: with the defaults, taps at 0.0, 0.9 and 1.8 count three, and 3.0
 * restarts at one.
 */
#include "ui/MultiClickButton.h"

#include "platform/core/Engine.h"

namespace ss {

void MultiClickButton::OnClicked() { Tap(Time::unscaledTime()); }

void MultiClickButton::Tap(double now) {
  if (now - _lastTap > ResetTime) _tapCount = 0;
  _lastTap = now;
  ++_tapCount;
  if (_tapCount == RequiredTapCount) {
    onClick.Invoke();
    _tapCount = 0;
  }
}

}  // namespace ss
