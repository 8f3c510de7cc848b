#pragma once
// The controller's ad facade: its port onto the run's two single instances, `advert` (the
// settings and the pacing gate) and `moblike` (the rewarded-video bridge). Each level's
// controller gets a fresh facade from the scene wiring; the instances it reaches are the
// run's. Where one of them is missing (a scene without them) the call does nothing.
#include <string>

#include "core/GamePorts.h"

namespace ss {

class AdFacade final : public AdFacadePort {
 public:
  // The scene's pair: made with every load of the game scene; the run's first pair
  // survives and the later ones remove themselves. `maxtimer` is the pacing gate's bound.
  static void CreateInstances(float maxtimer);

  void BindController(gameManager& gm) override;
  void MarkFirstSession() override;
  void ShowPacedInterstitial() override;
  void ShowRewardedVideo(const std::string& request) override;
  void OpenRewarded(const std::string& position, RewardCallback done) override;
};

}  // namespace ss
