#pragma once
// The controller's behaviour as a level: the creation step, the start sequence and level
// loading (LevelStart.cpp), the per-frame scoring (LevelFrame.cpp), the level's end, the
// match panel and the reward choice (LevelEnd.cpp), the ad views the controller opens
// (AdViews.cpp), the currencies (Currencies.cpp) and the haptics switch (HapticSwitch.cpp).
// One flow belongs to one controller, which the scene makes afresh for every level; the
// scene wiring installs it before the controller wakes. Its timers, routines and tweens
// belong to the controller (or target it), so none outlives the scene.
#include <string>
#include <vector>

#include "core/LevelFlowPort.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class Label;
class gameManager;

class LevelFlow final : public LevelFlowPort {
 public:
  // The pictures of the target studio, in pixels a side.
  static constexpr int kTargetPictureSize = 1024;
  // The target studio sits this far along −x, out of every scene camera's view.
  static constexpr float kStudioOffsetX = 200.0f;

  LevelFlow() = default;

  void OnCreated(gameManager& gm) override;
  void OnStart(gameManager& gm) override;
  void OnFrame(gameManager& gm) override;

  void startPouring(gameManager& gm, int i) override;
  void stopPouring(gameManager& gm, int i) override;
  Routine levelCompleted(gameManager& gm) override;
  void goToNxtLvl(gameManager& gm) override;
  void goToNxtLvlWithTribleReward(gameManager& gm) override;
  void restartGame(gameManager& gm) override;
  void goHome(gameManager& gm) override;

  void addMoney(gameManager& gm, double amount) override;
  void addGem(gameManager& gm, double amount) override;
  void addStar(gameManager& gm, double amount) override;
  bool addCurrency(gameManager& gm, Currency currency, double amount, const StoreBatch& alongside) override;
  void showCurrency(gameManager& gm, Currency currency, double amount) override;
  void SetLabelSort(gameManager& gm, int i) override;
  void ShowTips(gameManager& gm, const std::string& text) override;
  void toggleHaptic(gameManager& gm) override;

  // The ad views the controller opens, its interstitials and rewarded requests
  // (AdViews.cpp).
  void OpenBanner(gameManager& gm) override;
  void ShowMiniVideo(gameManager& gm) override;
  void HideMiniVideo(gameManager& gm) override;
  bool CheckShowMiniVideo(gameManager& gm) override;
  // Opens `type` unless the channel filter holds it back.
  void ShowInterstitial(gameManager& gm, const std::string& type) override;
  void showRewardedAd(gameManager& gm, const std::string& param) override;
  bool IsAdReady(gameManager& gm, const std::string& adName, GameObject* go) override;
  void clickMoreGame(gameManager& gm) override;
  void openStoreForRating(gameManager& gm, bool param) override;

  // The level's end for a flow of its own (the decoration): claims the level's single
  // payout (false when a reward choice already took it) ...
  bool ClaimFinishing() {
    if (finishing_) return false;
    finishing_ = true;
    return true;
  }
  // ... and, once claimed, the finishing animation with the reward `tripleMoney` chose.
  Routine levelFinishAnimation(gameManager& gm);
  void ShowHideTutorial2(gameManager& gm, bool isactive);

  // The copy of the level's target model in the studio (null before loading).
  GameObject* targetModel() const { return targetModel_.get(); }
  // The match panel's count-ups as they stand (0 until the panel opens).
  float percentageTxt() const { return percentageTxt_; }
  float singleCollectAmount() const { return singleCollectAmount_; }
  float tripleCollectAmount() const { return tripleCollectAmount_; }

 private:
  // --- loading ---
  void loadData(gameManager& gm);
  // The level number, from the test setting or the store; a stored number below 1 is
  // refused (logged) and level 1 played.
  int ChooseLevel(gameManager& gm);
  // The stored "equippedCone"; one past the scene's cones is refused (logged) for cone 0.
  int StoredEquippedCone(gameManager& gm);
  void DrawProceduralLevel(gameManager& gm);
  void PlaceTargetStudio(gameManager& gm);
  void RecolourTarget(gameManager& gm, GameObject& model);
  void DressShop(gameManager& gm);

  // Both looks of the haptics button and the controller's switch to `on`.
  static void ShowHapticSetting(gameManager& gm, bool on);

  // --- the level's life ---
  void startGame(gameManager& gm);
  void playPourHaptic(gameManager& gm);
  void showMatchPanel(gameManager& gm);
  Routine giveMatchStars(gameManager& gm, float percentage);
  void StartFinishing(gameManager& gm);
  // Renders the target camera into a fresh picture; null (logged once) without a camera.
  SpritePtr getTargetSprite(gameManager& gm);
  void RenderTargetPictures(gameManager& gm);
  // Puts a copy of the shown cone into the studio, beside the target model.
  void PlaceStudioCone(gameManager& gm);

  // --- counters ---
  // Sets the label to the number and punches its scale, replacing a pulse still running.
  static void ShowCount(Label* label, double value, Tween& pulse);
  // The controller's amount of a currency and its store key.
  static double& Held(gameManager& gm, Currency currency);
  static const char* KeyOf(Currency currency);
  // A currency's new amount on its labels, with what goes with a change of it.
  void ShowMoney(gameManager& gm);
  void ShowGem(gameManager& gm);
  void ShowStar(gameManager& gm);
  void Show(gameManager& gm, Currency currency);

  Ref<GameObject> targetModel_;
  bool warnedNoTargetCam_ = false;
  // Set by the first reward choice: a second one while finishing pays nothing more.
  bool finishing_ = false;
  // The match panel's count-ups, alive while their tweens run.
  float percentageTxt_ = 0;
  float singleCollectAmount_ = 0;
  float tripleCollectAmount_ = 0;
  Tween moneyPulse_, starPulse_;
  std::vector<Tween> gemPulses_;
};

}  // namespace ss
