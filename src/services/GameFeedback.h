#pragma once
// The controller's feedback port: haptics through the live iOSHapticController (and its
// switch), sounds through the live SoundManager_KVPLD. Both outlive the scene loads; the
// port looks them up at each call, so a port made by any level reaches the survivors.
// Without them (scenes that make neither) nothing is felt or heard and haptics read off.
#include <string>

#include "core/GamePorts.h"

namespace ss {

class GameFeedback final : public FeedbackPort {
 public:
  bool HapticsOn() const override;
  void SetHapticsOn(bool on) override;
  void Haptic(HapticKind kind) override;
  void PlaySound(const std::string& name) override;
  void StopSound(const std::string& name) override;
};

}  // namespace ss
