#include "content/PourDemoDriver.h"

#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "platform/app/RunControl.h"
#include "platform/input/Input.h"

namespace ss {

void PourDemoDriver::Start() {
  if (CreamDispenser* d = dispenser.get()) d->init();
  if (autoplay) StartCoroutine(Autoplay());
}

void PourDemoDriver::Update() {
  static constexpr Key kKeys[3] = {Key::Digit1, Key::Digit2, Key::Digit3};
  for (int i = 0; i < 3; ++i) {
    if (Input::GetKeyDown(kKeys[i])) Press(i);
    if (Input::GetKeyUp(kKeys[i])) Release(i);
  }
}

void PourDemoDriver::Press(int tap) {
  if (CreamDispenser* d = dispenser.get()) d->StartPouring(tap);
}

void PourDemoDriver::Release(int tap) {
  if (CreamDispenser* d = dispenser.get()) d->StopPouring(tap);
}

Routine PourDemoDriver::Autoplay() {
  // One frame first: every component of the scene has started before the first strand.
  co_await NextFrame();
  Press(0);
  co_await WaitForSeconds(kSinglePourSeconds);
  Press(1);
  co_await WaitForSeconds(kMixedPourSeconds);
  Release(0);
  Release(1);
  co_await NextFrame();  // fingers lift, then the third button goes down
  Press(2);
  Ref<CreamMachine> m = machine;
  co_await WaitUntil([m] { return !m || m->iceCreamCompleted; });
  Release(2);
  // The autoplay run is one ice cream: a second for the last strand to settle in the
  // picture, then the run is over.
  co_await WaitForSeconds(1);
  RunControl::RequestExit(0);
}

}  // namespace ss
