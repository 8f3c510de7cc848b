#pragma once
// The player's haptics switch in front of HapticManager. One instance for the whole run:
// it survives the scene loads of the levels, and the copy a later load makes removes
// itself. `toggle` stays off until the level's loading reads the saved setting.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class iOSHapticController final : public Component {
  SS_COMPONENT(iOSHapticController)

 public:
  // The live instance (empty before the first game scene and after its engine is gone).
  static inline Ref<iOSHapticController> instance;

  bool toggle = false;

  // Impacts and notifications: nothing while `toggle` is off.
  void TriggerImpactLight();
  void TriggerImpactMedium();
  void TriggerImpactHeavy();
  void TriggerNotificationSuccess();
  void TriggerNotificationWarning();
  void TriggerNotificationError();
  // Selection changes and the engine's set-up, warm-up and release pass through whatever
  // the switch says.
  void TriggerSelectionChange();
  void SetupHapticGenerators();
  void PrepareHapticEngine();
  void ReleaseHapticGenerators();

 protected:
  void Awake() override;
};

}  // namespace ss
