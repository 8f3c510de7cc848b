/*
 * Forwards the controller's ad calls to the live advert and moblike instances, looked up afresh on
 * each call. The facade keeps no state of its own, so replacing it with a level loses nothing.
 */
#include "services/AdFacade.h"

#include "platform/core/GameObject.h"
#include "services/advert.h"
#include "services/moblike.h"

namespace ss {

void AdFacade::CreateInstances(float maxtimer) {
  // A copy made while the run's instance lives removes itself on waking; setting the
  // bound on it then is harmless.
  GameObject* holder = GameObject::Create("advert");
  holder->AddComponent<advert>()->maxtimer = maxtimer;
  GameObject::Create("moblike")->AddComponent<moblike>();
}

void AdFacade::BindController(gameManager& gm) {
  if (advert* settings = advert::instance.get()) settings->gameManagerScript = &gm;
  // The new level's controller is already stored when HookPause runs.
  if (moblike* bridge = moblike::instance.get()) {
    bridge->gameManagerScript = &gm;
    bridge->HookPause();
  }
}

void AdFacade::MarkFirstSession() {
  if (advert* settings = advert::instance.get()) settings->firstSession = true;
}

void AdFacade::ShowPacedInterstitial() {
  if (advert* settings = advert::instance.get()) settings->showInterstitial();
}

void AdFacade::ShowRewardedVideo(const std::string& request) {
  if (moblike* bridge = moblike::instance.get()) bridge->showRewardedVideo(request);
}

// Without a moblike instance the callback is dropped uncalled, so a caller must not depend on an
// answer.
void AdFacade::OpenRewarded(const std::string& position, RewardCallback done) {
  if (moblike* bridge = moblike::instance.get()) bridge->OpenRewarded(position, std::move(done));
}

}  // namespace ss
