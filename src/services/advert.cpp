/*
 * Copies the build's ad settings at construction and passes ad requests on to the live moblike.
 * Update advances the timer that showInterstitial checks, while rewarded requests skip that gate.
 * Without a moblike, requests are dropped.
 */
#include "services/advert.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "services/BuildSettings.h"
#include "services/moblike.h"

namespace ss {

advert::advert() : appKey(BuildSettings::AppKey()) {
  const BuildSettings::AdUnits ios = BuildSettings::AdUnitsIos();
  const BuildSettings::AdUnits android = BuildSettings::AdUnitsAndroid();
  interstitialAdUnitId_iOS = ios.interstitial;
  rewardedAdUnitId_iOS = ios.rewarded;
  bannerAdUnitId_iOS = ios.banner;
  interstitialAdUnitId_Android = android.interstitial;
  rewardedAdUnitId_Android = android.rewarded;
  bannerAdUnitId_Android = android.banner;
}

void advert::Awake() {
  // A later copy must stop here, before it shows its own chineseAdvert.
  if (!ClaimSingleInstance(instance, this)) return;
  if (GameObject* shown = chineseAdvert.get()) shown->SetActive(true);
}

void advert::OnDestroy() {
  // A removed copy must not clear the live instance.
  if (instance.get() == this) instance = nullptr;
}

void advert::Update() {
  // A first session gets its first minute and a half free of paced interstitials.
  if (firstSession && Time::time() < kFirstSessionGraceSeconds) return;
  // In a first session with maxtimer 30, the gate opens about 120 seconds in: 90 standing still,
  // then 30 counted.
  timer += Time::deltaTime();
}

void advert::showInterstitial() {
  if (timer < maxtimer) return;
  if (moblike* bridge = moblike::instance.get()) bridge->showInterstitial();
}

void advert::showRewardedVideo(const std::string& param1) {
  if (moblike* bridge = moblike::instance.get()) bridge->showRewardedVideo(param1);
}

}  // namespace ss
