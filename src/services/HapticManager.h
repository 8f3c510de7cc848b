#pragma once
// The bridge to the phone's haptic engine: one call per feedback kind, no state. Where the
// platform has no haptic engine (desktop, headless) the installed device drops them.
namespace ss {

class HapticManager {
 public:
  static void TriggerImpactLight();
  static void TriggerImpactMedium();
  static void TriggerImpactHeavy();
  static void TriggerNotificationSuccess();
  static void TriggerNotificationWarning();
  static void TriggerNotificationError();
  static void TriggerSelectionChange();
  static void SetupHapticGenerators();
  static void PrepareHapticEngine();
  static void ReleaseHapticGenerators();
};

}  // namespace ss
