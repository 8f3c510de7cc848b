/*
 * Each executing frame takes the dispenser's turn count as an index into the radii and either
 * eases the arm onward or completes the level.
 */
#include "core/CreamMachine.h"

#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"

namespace ss {

void CreamMachine::Update() {
  if (!_isExecuting) return;
  CreamDispenser* d = dispenser.get();
  if (!d || !stackRadii) return;
  const std::vector<float>& radii = *stackRadii;
  int r = d->dispenserRotations;
  // Signed, so an empty list gives n - 1 = -1 and completes at once.
  int n = static_cast<int>(radii.size());
  if (r >= n - 1) {
    iceCreamCompleted = true;
    d->StopPouring();  // clears _isExecuting, so the level completes once
    if (gameManager* gm = d->Controller()) gm->StartCoroutine(gm->levelCompleted());
    return;
  }
  // At 180 degrees per second, a 0.02 s frame adds 1% of the radius difference.
  d->armRadius += d->rotationSpeed * Time::deltaTime() / 360.0f *
                  (radii[static_cast<std::size_t>(r + 1)] - radii[static_cast<std::size_t>(r)]);
}

}  // namespace ss
