#pragma once
// The controller's wheel operations, the wheel part of the meta port: the home button's
// breathing while a spin is affordable, the stored spin counters, and the before-level
// prop offer (BeforeGameProps).
#include <memory>

#include "meta/BeforeGameProps.h"
#include "meta/MetaParts.h"
#include "platform/core/Object.h"

namespace ss {

class gameManager;

class WheelControls final : public WheelPart {
 public:
  explicit WheelControls(gameManager& gm);

  // "FreeSpinTimes": video spins used since the last daily reset.
  static int GetFreeSpinTimes();
  // "FirstSpin": true while the first spin is pending (created as true when missing).
  // Both are saved by the wheel together with a spin's prize (LuckyDraw::SpinCost).
  static bool IsFirstSpin();

  // With at least 3 stars, or a daily video spin left and its video ready.
  bool SpinAvailable() const;
  // Breathes `turnTableBtn` while a spin is available; otherwise kills the breathing for
  // the rest of this level (the next load builds it anew).
  void CheckFreeSpins() override;
  void ShowPropPanel() override { props.ShowPropPanel(); }

  BeforeGameProps props;

 private:
  Ref<gameManager> gm_;
};

}  // namespace ss
