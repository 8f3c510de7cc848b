#pragma once
// The controller's behaviour as a level: the creation step, the start sequence and level
// loading (LevelStart.cpp), the per-frame scoring (LevelFrame.cpp), the level's end, the
// match panel and the reward choice (LevelEnd.cpp), and the currencies (Currencies.cpp).
// One flow belongs to one controller, which the scene makes afresh for every level; the
// scene wiring installs it before the controller wakes.
#include <string>

#include "core/LevelFlowPort.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace ss {

class gameManager;

class LevelFlow final : public LevelFlowPort {
 public:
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
  void SetLabelSort(gameManager& gm, int i) override;
  void ShowTips(gameManager& gm, const std::string& text) override;

  // The target model's copy in the off-screen studio (null before loading).
  GameObject* targetModel() const { return targetModel_.get(); }

 private:
  void loadData(gameManager& gm);
  void RecolourTarget(gameManager& gm, GameObject& model);
  void startGame(gameManager& gm);
  void playPourHaptic(gameManager& gm);
  void showMatchPanel(gameManager& gm);
  Routine giveMatchStars(gameManager& gm, float percentage);
  Routine levelFinishAnimation(gameManager& gm);
  void ShowHideTutorial2(gameManager& gm, bool isactive);
  SpritePtr getTargetSprite(gameManager& gm);

  Ref<GameObject> targetModel_;
  // The match panel's count-ups, alive while their tweens run.
  float percentageTxt_ = 0;
  float singleCollectAmount_ = 0;
  float tripleCollectAmount_ = 0;
};

}  // namespace ss
