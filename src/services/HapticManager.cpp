/*
 * Hands each call straight to the platform's Haptics function for it, with no state, check or
 * ordering added. Setting up, preparing and releasing the generators are separate calls that no
 * trigger makes here, so their order is the caller's business.
 */
#include "services/HapticManager.h"

#include "platform/haptics/Haptics.h"

namespace ss {

void HapticManager::TriggerImpactLight() { Haptics::ImpactLight(); }
void HapticManager::TriggerImpactMedium() { Haptics::ImpactMedium(); }
void HapticManager::TriggerImpactHeavy() { Haptics::ImpactHeavy(); }
void HapticManager::TriggerNotificationSuccess() { Haptics::NotificationSuccess(); }
void HapticManager::TriggerNotificationWarning() { Haptics::NotificationWarning(); }
void HapticManager::TriggerNotificationError() { Haptics::NotificationError(); }
void HapticManager::TriggerSelectionChange() { Haptics::SelectionChange(); }
void HapticManager::SetupHapticGenerators() { Haptics::Setup(); }
void HapticManager::PrepareHapticEngine() { Haptics::Prepare(); }
void HapticManager::ReleaseHapticGenerators() { Haptics::Release(); }

}  // namespace ss
