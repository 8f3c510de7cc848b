// The ad views the controller opens itself, by position name.
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/SceneObjects.h"

namespace ss {

void LevelFlow::OpenBanner(gameManager& gm) { gm.ports.publisher->OpenAd("banner"); }

void LevelFlow::ShowMiniVideo(gameManager& gm) {
  gm.ports.publisher->OpenAd("mini_video", gm.miniVideo, true);
  scene::SetActive(gm.miniVideo.get(), true);
}

void LevelFlow::HideMiniVideo(gameManager& gm) {
  gm.ports.publisher->CloseAd("mini_video");
  scene::SetActive(gm.miniVideo.get(), false);
}

void LevelFlow::ShowInterstitial(gameManager& gm, const std::string& type) {
  // These interstitials belong to the "oppo" channel alone.
  const bool oppoOnly = type == "extra_win" || type == "extra_fail" || type == "game_out" || type == "game_in";
  if (oppoOnly && gm.ChannelName() != "oppo") return;
  gm.ports.publisher->OpenAd(type);
}

bool LevelFlow::IsAdReady(gameManager& gm, const std::string& adName, GameObject* go) {
  const bool ready = gm.ports.publisher->IsReady(adName);
  scene::SetActive(go, ready);
  return ready;
}

}  // namespace ss
