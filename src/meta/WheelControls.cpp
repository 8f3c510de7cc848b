/*
 * Decides whether a spin can be had, by stars or by video, and starts or stops the home button's
 * animation to match. The counters are read from the save on each call, so nothing here can go
 * stale after a spin.
 */
#include "meta/WheelControls.h"

#include "core/gameManager.h"
#include "meta/LuckyDraw.h"
#include "persistence/SaveKeys.h"
#include "platform/core/GameObject.h"

namespace ss {

WheelControls::WheelControls(gameManager& gm) : props(gm), gm_(&gm) {}

int WheelControls::GetFreeSpinTimes() { return SaveKeys().FreeSpinTimes(); }

bool WheelControls::IsFirstSpin() { return SaveKeys().FirstSpin(); }

bool WheelControls::SpinAvailable() const {
  const gameManager* gm = gm_.get();
  if (!gm) return false;
  if (gm->star >= LuckyDraw::kStarPrice) return true;
  // The limit is the one the wheel panel uses: with 3 a day, 2 used still leaves a spin and 3 does
  // not.
  return GetFreeSpinTimes() <= LuckyDraw::kDailyVideoSpins - 1 && gm->ports.publisher->IsReady(LuckyDraw::kVideo);
}

void WheelControls::CheckFreeSpins() {
  gameManager* gm = gm_.get();
  if (!gm) return;
  GameObject* button = gm->turnTableBtn.get();
  if (SpinAvailable()) {
    if (button) button->transform().SetLocalScale(Vector3::one());
    gm->sequence.Play();
  } else {
    gm->sequence.Kill();
    // Reset after the kill, which could otherwise leave the button at a size from mid-breath.
    if (button) button->transform().SetLocalScale(Vector3::one());
  }
}

}  // namespace ss
