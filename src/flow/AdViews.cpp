// The ad views the controller opens itself, its interstitials and the reward buttons'
// requests, by position name.
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/SceneObjects.h"
#include "flow/StoredProgress.h"

namespace ss {
namespace {

// The app's package in the platform store, whose page the rating prompt opens.
constexpr const char* kStorePackageId = "com.Torvaniquest.Ploom7";

}  // namespace

void LevelFlow::OpenBanner(gameManager& gm) { gm.ports.publisher->OpenAd("banner"); }

void LevelFlow::ShowMiniVideo(gameManager& gm) {
  gm.ports.publisher->OpenAd("mini_video", gm.miniVideo, true);
  scene::SetActive(gm.miniVideo.get(), true);
}

void LevelFlow::HideMiniVideo(gameManager& gm) {
  gm.ports.publisher->CloseAd("mini_video");
  scene::SetActive(gm.miniVideo.get(), false);
}

// The mini video belongs to the home screen: not while a level is played, nor over the
// album, the shop or the wheel.
bool LevelFlow::CheckShowMiniVideo(gameManager& gm) {
  if (gm.gameStarted) return false;
  return !scene::ActiveSelf(gm.objPhotoPanel.get()) && !scene::ActiveSelf(gm.objShopPanel.get()) &&
         !scene::ActiveSelf(gm.objSpinPanel.get());
}

void LevelFlow::ShowInterstitial(gameManager& gm, const std::string& type) {
  // These interstitials belong to the "oppo" channel alone.
  const bool oppoOnly = type == "extra_win" || type == "extra_fail" || type == "game_out" || type == "game_in";
  if (oppoOnly && gm.ChannelName() != "oppo") return;
  gm.ports.publisher->OpenAd(type);
}

void LevelFlow::showRewardedAd(gameManager& gm, const std::string& param) {
  if (param == "decoration" || param == "gems") {
    gm.ports.ads->ShowRewardedVideo(param);
  } else if (param == "mysteryBox") {
    gm.ports.ads->ShowRewardedVideo(param);
    // The way on is offered at once, whatever the video then does.
    scene::SetActive(gm.mysteryBoxNextBtn.get(), true);
  }
}

bool LevelFlow::IsAdReady(gameManager& gm, const std::string& adName, GameObject* go) {
  const bool ready = gm.ports.publisher->IsReady(adName);
  scene::SetActive(go, ready);
  return ready;
}

void LevelFlow::clickMoreGame(gameManager& gm) { gm.ports.analytics->ReportDesignEvent("GalleryOpen"); }

void LevelFlow::openStoreForRating(gameManager& gm, bool param) {
  scene::SetActive(gm.ratingPanel.get(), false);
  progress::Store().SaveBool(progress::kRatingGiven, true);
  if (param) gm.ports.publisher->OpenStorePage(kStorePackageId);
}

}  // namespace ss
