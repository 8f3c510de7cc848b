// The haptics switch: the stored key is the setting (present with "on": haptics on), the
// button's two looks and the haptic controller follow it.
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/SceneObjects.h"
#include "flow/StoredProgress.h"

namespace ss {

void LevelFlow::toggleHaptic(gameManager& gm) {
  using namespace progress;
  const bool on = !Exists(kHaptic);
  if (on)
    Store().SaveString(kHaptic, "on");
  else
    Store().Delete(kHaptic);
  ShowHapticSetting(gm, on);
}

// Both looks are set: exactly one of them shows whatever the scene left active.
void LevelFlow::ShowHapticSetting(gameManager& gm, bool on) {
  scene::SetActive(scene::Child(gm.hapticBtn.get(), 0), on);
  scene::SetActive(scene::Child(gm.hapticBtn.get(), 1), !on);
  gm.ports.feedback->SetHapticsOn(on);
}

}  // namespace ss
