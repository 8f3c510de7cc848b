#pragma once
// The controller's behaviour as a level, implemented by the level flow (src/flow) and
// installed by the scene wiring before the controller wakes. The controller keeps the
// fields; every operation here receives it. Without a flow the controller is an inert
// field holder (the cream simulation still runs, as in the development scenes).
#include <string>

#include "platform/core/Routine.h"

namespace ss {

class GameObject;
class StoreBatch;
class gameManager;

enum class Currency { Money, Gem, Star };

class LevelFlowPort {
 public:
  virtual ~LevelFlowPort() = default;

  // Lifecycle: when the controller is created, before its first frame, every frame.
  virtual void OnCreated(gameManager& gm) = 0;
  virtual void OnStart(gameManager& gm) = 0;
  virtual void OnFrame(gameManager& gm) = 0;

  // Pour controls, the level's end and the reward choice.
  virtual void startPouring(gameManager& gm, int i) = 0;
  virtual void stopPouring(gameManager& gm, int i) = 0;
  virtual Routine levelCompleted(gameManager& gm) = 0;
  virtual void goToNxtLvl(gameManager& gm) = 0;
  virtual void goToNxtLvlWithTribleReward(gameManager& gm) = 0;
  virtual void restartGame(gameManager& gm) = 0;
  virtual void goHome(gameManager& gm) = 0;

  // Currencies and counters.
  virtual void addMoney(gameManager& gm, double amount) = 0;
  virtual void addGem(gameManager& gm, double amount) = 0;
  virtual void addStar(gameManager& gm, double amount) = 0;
  // Adds `amount` to a currency and saves the new amount together with `alongside` in one
  // update, so a crash keeps both or neither (a cone and the gems it cost). False, with
  // nothing changed, when the store refuses it; a flow without a store saves nothing.
  virtual bool addCurrency(gameManager& gm, Currency currency, double amount, const StoreBatch& alongside) {
    (void)gm, (void)currency, (void)amount, (void)alongside;
    return false;
  }
  // Shows `amount` added to a currency without saving it: a cost that is saved later,
  // together with what it buys (the wheel's spin and its prize).
  virtual void showCurrency(gameManager& gm, Currency currency, double amount) {
    (void)gm, (void)currency, (void)amount;
  }
  virtual void SetLabelSort(gameManager& gm, int i) = 0;
  virtual void ShowTips(gameManager& gm, const std::string& text) = 0;

  // The haptics switch of the home screen.
  virtual void toggleHaptic(gameManager& gm) = 0;

  // Ad views, interstitials and rewarded requests by position name.
  virtual void OpenBanner(gameManager& gm) = 0;
  virtual void ShowMiniVideo(gameManager& gm) = 0;
  virtual void HideMiniVideo(gameManager& gm) = 0;
  virtual bool CheckShowMiniVideo(gameManager& gm) = 0;
  virtual void ShowInterstitial(gameManager& gm, const std::string& type) = 0;
  virtual void showRewardedAd(gameManager& gm, const std::string& param) = 0;
  virtual bool IsAdReady(gameManager& gm, const std::string& adName, GameObject* go) = 0;
  virtual void clickMoreGame(gameManager& gm) = 0;
  virtual void openStoreForRating(gameManager& gm, bool param) = 0;
};

}  // namespace ss
