#pragma once
// The ad settings holder: the ad-mediation key and ad-unit ids of the build, and the
// interstitial pacing gate. One for the whole run, kept across scene reloads like moblike;
// the controller of every level binds itself as `gameManagerScript`.
#include <string>

#include "core/gameManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace ss {

class advert final : public Component {
  SS_COMPONENT(advert)
 public:
  // Game time after launch during which a first session's pacing timer stands still.
  static constexpr double kFirstSessionGraceSeconds = 90;

  static inline Ref<advert> instance;

  // Settings of the build, taken at construction; no game code reads them.
  std::string appKey;
  std::string interstitialAdUnitId_iOS, rewardedAdUnitId_iOS, bannerAdUnitId_iOS;
  std::string interstitialAdUnitId_Android, rewardedAdUnitId_Android, bannerAdUnitId_Android;

  // The pacing gate: `timer` runs for the life of the app (never reset); `maxtimer` is the
  // scene's.
  float timer = 0;
  float maxtimer = 0;
  // The very first launch (set by the controller).
  bool firstSession = false;
  Ref<gameManager> gameManagerScript;
  // Scene: shown when the holder is made.
  Ref<GameObject> chineseAdvert;

  advert();

  // Hands over to moblike's interstitial once `timer` has reached `maxtimer`.
  void showInterstitial();
  void showRewardedVideo(const std::string& param1);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace ss
