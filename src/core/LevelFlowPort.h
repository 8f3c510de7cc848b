#pragma once
// The controller's behaviour as a level, implemented by the level flow (src/flow) and
// installed by the scene wiring before the controller wakes. The controller keeps the
// fields; every operation here receives it. Without a flow the controller is an inert
// field holder (the cream simulation still runs, as in the development scenes).
#include <string>

#include "platform/core/Routine.h"

namespace ss {

class gameManager;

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
  virtual void SetLabelSort(gameManager& gm, int i) = 0;
  virtual void ShowTips(gameManager& gm, const std::string& text) = 0;
};

}  // namespace ss
