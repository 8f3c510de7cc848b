/*
 * Applies the publisher's switch to the logo when the block is enabled or a new logo is set. Both
 * paths meet in ApplySwitch, and hasSetInactive carries the hiding over to OnDisable, which undoes
 * it.
 */
#include "services/VideoLogoConfig.h"

#include "platform/services/Publisher.h"

namespace ss {

void VideoLogoConfig::SetLogo(GameObject* obj) {
  logo = obj;
  ApplySwitch();
}

void VideoLogoConfig::OnEnable() { ApplySwitch(); }

void VideoLogoConfig::OnDisable() {
  if (!hasSetInactive) return;
  hasSetInactive = false;
  if (GameObject* shown = logo.get()) shown->SetActive(true);
}

void VideoLogoConfig::ApplySwitch() {
  GameObject* shown = logo.get();
  // A logo that is already inactive is not claimed, so OnDisable will not show it.
  if (!shown || !shown->activeSelf()) return;
  Publisher* sdk = Publisher::Current();
  // Without an SDK the logo stays.
  const bool switchedOff = sdk && sdk->CustomSwitch(kSwitch) == "0";
  if (switchedOff) {
    shown->SetActive(false);
    hasSetInactive = true;
  }
  if (delay && isActiveAndEnabled()) StartCoroutine(RecheckNextFrame(switchedOff));
}

Routine VideoLogoConfig::RecheckNextFrame(bool switchedOff) {
  co_await NextFrame();
  GameObject* shown = logo.get();
  if (!shown) co_return;
  // Off and on again: unless switched off, the logo ends active even if something hid it during
  // the wait.
  shown->SetActive(false);
  if (switchedOff)
    hasSetInactive = true;
  else
    shown->SetActive(true);
}

}  // namespace ss
