/*
 * Puts the on/off setting in front of HapticManager's static calls. Impacts and notifications
 * check toggle at the moment of the call, so a change takes effect from the next one, and a haptic
 * skipped while it is off is not kept for later.
 */
#include "services/iOSHapticController.h"

#include "platform/core/Scene.h"
#include "services/HapticManager.h"

namespace ss {

// The claim's result is not needed, as nothing follows it that a later copy would have to skip.
void iOSHapticController::Awake() { ClaimSingleInstance(instance, this); }

void iOSHapticController::TriggerImpactLight() {
  if (toggle) HapticManager::TriggerImpactLight();
}
void iOSHapticController::TriggerImpactMedium() {
  if (toggle) HapticManager::TriggerImpactMedium();
}
void iOSHapticController::TriggerImpactHeavy() {
  if (toggle) HapticManager::TriggerImpactHeavy();
}
void iOSHapticController::TriggerNotificationSuccess() {
  if (toggle) HapticManager::TriggerNotificationSuccess();
}
void iOSHapticController::TriggerNotificationWarning() {
  if (toggle) HapticManager::TriggerNotificationWarning();
}
void iOSHapticController::TriggerNotificationError() {
  if (toggle) HapticManager::TriggerNotificationError();
}

void iOSHapticController::TriggerSelectionChange() { HapticManager::TriggerSelectionChange(); }
// Set-up and release ignore toggle, so switching it midway cannot block a release.
void iOSHapticController::SetupHapticGenerators() { HapticManager::SetupHapticGenerators(); }
void iOSHapticController::PrepareHapticEngine() { HapticManager::PrepareHapticEngine(); }
void iOSHapticController::ReleaseHapticGenerators() { HapticManager::ReleaseHapticGenerators(); }

}  // namespace ss
