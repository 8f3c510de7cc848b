/*
 * Turns the controller's feedback requests into calls on the live haptic and sound components. It
 * keeps no pointer or state of its own: the haptics switch is the controller's toggle field, read
 * and written in place, so other users of that component see the same setting.
 */
#include "services/GameFeedback.h"

#include "services/SoundManager_KVPLD.h"
#include "services/iOSHapticController.h"

namespace ss {

bool GameFeedback::HapticsOn() const {
  const iOSHapticController* haptics = iOSHapticController::instance.get();
  return haptics && haptics->toggle;
}

void GameFeedback::SetHapticsOn(bool on) {
  if (iOSHapticController* haptics = iOSHapticController::instance.get()) haptics->toggle = on;
}

void GameFeedback::Haptic(HapticKind kind) {
  iOSHapticController* haptics = iOSHapticController::instance.get();
  if (!haptics) return;
  // The toggle is not read here: the kind is handed on even while HapticsOn returns false. A new
  // kind needs its own case, since an unmatched one triggers nothing.
  switch (kind) {
    case HapticKind::ImpactLight:
      haptics->TriggerImpactLight();
      break;
    case HapticKind::ImpactMedium:
      haptics->TriggerImpactMedium();
      break;
    case HapticKind::ImpactHeavy:
      haptics->TriggerImpactHeavy();
      break;
    case HapticKind::NotificationSuccess:
      haptics->TriggerNotificationSuccess();
      break;
    case HapticKind::NotificationWarning:
      haptics->TriggerNotificationWarning();
      break;
    case HapticKind::NotificationError:
      haptics->TriggerNotificationError();
      break;
    case HapticKind::SelectionChange:
      haptics->TriggerSelectionChange();
      break;
  }
}

void GameFeedback::PlaySound(const std::string& name) {
  if (SoundManager_KVPLD* sounds = SoundManager_KVPLD::_soundManager.get()) sounds->play(name);
}

void GameFeedback::StopSound(const std::string& name) {
  if (SoundManager_KVPLD* sounds = SoundManager_KVPLD::_soundManager.get()) sounds->stop(name);
}

}  // namespace ss
