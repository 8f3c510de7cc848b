#pragma once
// The rewarded-video bridge: turns the game's three reward requests into their rewarded
// positions and design events and grants their rewards on the bound controller, only when
// the video succeeded; opens the rewarded positions features ask for themselves; and is the
// pause hook the publisher calls while an ad covers the game.
//
// One for the whole run: the first made claims `instance` and survives the scene reloads,
// a later one removes its own object. The controller of every level binds itself as
// `gameManagerScript` when it starts.
#include <functional>
#include <string>

#include "core/gameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Registration.h"

namespace ss {

class Publisher;

class moblike final : public Component {
  SS_COMPONENT(moblike)
 public:
  static inline Ref<moblike> instance;

  // The last request passed to showRewardedVideo.
  std::string rewardedVideoFor;
  Ref<gameManager> gameManagerScript;

  moblike() = default;
  // A copy has no pause hook of its own until it wakes as the run's instance.
  moblike(const moblike& other)
      : Component(other), rewardedVideoFor(other.rewardedVideoFor), gameManagerScript(other.gameManagerScript) {}

  // "decoration", "mysteryBox" or "gems"; anything else only logs and is noted.
  void showRewardedVideo(const std::string& param1);
  // The reward handlers of the three requests.
  void CallBack1(bool isTrue);
  void CallBack2(bool isTrue);
  void CallBack3(bool isTrue);
  // The pause hook: "hide" stops the game's clock and silences it, "show" undoes that.
  void gameState(const std::string& param);
  // Opens the position when it is ready, with a callback that does nothing.
  void CheckAdAndOpenAd(const std::string& adName);
  void showInterstitial() {}
  void CallBack(bool) {}
  void giveReward() {}

  // A rewarded position a feature opens itself: `done` is called once, later, with
  // whether the video succeeded. Nothing is called without an SDK, or when this bridge is
  // gone before the answer comes.
  void OpenRewarded(const std::string& position, std::function<void(bool success)> done);
  // Registers the pause hook with the SDK installed now, unless it already is.
  void HookPause();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static Publisher* Sdk();
  Registration pauseHook_;
  Publisher* hookedSdk_ = nullptr;  // compared only, never called through
};

}  // namespace ss
