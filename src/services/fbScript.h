#pragma once
// The game's side of the analytics service: progression events per level, design events
// by name, the A/B cohort events (sent 2 s of game time after they are drawn) and the ad
// reporters. A single instance that survives scene loads: the first copy becomes
// `instance` and initializes the service; a later copy removes its own object.
//
// The ad reporters, levelFailed and gdpr have no caller in the game; they are there for a
// control or an outside callback.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ss {

class fbScript : public Component {
  SS_COMPONENT(fbScript)
 public:
  static inline Ref<fbScript> instance;
  // How long a cohort waits before it is reported (game time).
  static constexpr float kCohortDelay = 2.0f;

  // Progression events named "Level " + level.
  void levelStarted(int level);
  void levelFailed(int level);
  void levelFinished(int level);
  void designEvents(const std::string& param);
  // Starts abTestEventNow(param) on this component.
  void abTestEvent(const std::string& param);
  // Waits kCohortDelay seconds of game time, then sends the design event `param`.
  Routine abTestEventNow(std::string param);

  void interstitialShown();
  void interstitialClicked();
  void interstitialDismissed();
  void rewardedAdShown();
  void rewardedAdClicked();
  void rewardedAdDismissed();
  void bannerAdShown();
  void bannerAdClicked();
  // The design event "gdpr_" + param.
  void gdpr(const std::string& param);

  static std::string ProgressionName(int level);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ss
