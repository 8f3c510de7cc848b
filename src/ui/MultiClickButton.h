#pragma once
// A button that fires only after a run of quick taps: `RequiredTapCount` taps, each within
// `ResetTime` seconds (unscaled, so a paused game still counts) of the one before. A
// longer pause starts the run again. Guards the hidden debug dialog.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ss {

class MultiClickButton final : public Selectable {
  SS_COMPONENT(MultiClickButton)

 public:
  int RequiredTapCount = 10;
  float ResetTime = 1.0f;
  // The ordinary click: runs once per completed run of taps.
  UiEvent<> onClick;

  // One tap at unscaled time `now` (what a click over the button does).
  void Tap(double now);
  int tapCount() const { return _tapCount; }

 protected:
  void OnClicked() override;

 private:
  double _lastTap = 0;
  int _tapCount = 0;
};

}  // namespace ss
