#pragma once
// Plays the pour-demo scene: keys 1/2/3 and the on-screen buttons pour while held, and
// with --autoplay the scripted run pours tap 0, then taps 0 and 1 together, then tap 2
// until the machine completes the ice cream, and then ends the run.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ss {

class CreamDispenser;
class CreamMachine;

class PourDemoDriver : public Component {
  SS_COMPONENT(PourDemoDriver)
 public:
  static constexpr float kSinglePourSeconds = 3.0f;
  static constexpr float kMixedPourSeconds = 3.0f;

  Ref<CreamDispenser> dispenser;
  Ref<CreamMachine> machine;
  bool autoplay = false;

  // Seam: the controller's startPouring / stopPouring (pour sound, haptic flag) sit
  // between these and the dispenser once the level flow exists.
  void Press(int tap);
  void Release(int tap);

 protected:
  void Start() override;
  void Update() override;

 private:
  Routine Autoplay();
};

}  // namespace ss
