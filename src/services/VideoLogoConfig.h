#pragma once
// The logo beside a video block, which the publisher's switch "vlogo" can take away: "0"
// hides it while the block is shown. With `delay` the logo is looked at again a frame after
// showing (the block's own layout may have brought it back). Hiding the block gives back a
// logo this component took away.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ss {

class VideoLogoConfig final : public Component {
  SS_COMPONENT(VideoLogoConfig)
 public:
  static constexpr const char* kSwitch = "vlogo";

  Ref<GameObject> logo;
  bool delay = false;  // scene
  bool hasSetInactive = false;

  // Takes `obj` as the logo and applies the switch to it as if just shown.
  void SetLogo(GameObject* obj);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplySwitch();
  Routine RecheckNextFrame(bool switchedOff);
};

}  // namespace ss
