/*
 * Gives the flow's creation, frame, pour, level-end, currency and tip calls empty bodies, so a
 * call returns at once and leaves the controller as it was. levelCompleted has to be a coroutine,
 * and its lone co_return makes it a Routine that ends without waiting.
 */
#include "flow/LevelFlow.h"

#include "core/gameManager.h"

// Early skeleton: the level's behaviour lands in the files named in LevelFlow.h.
namespace ss {
void LevelFlow::OnCreated(gameManager&) {}
void LevelFlow::OnStart(gameManager&) {}
void LevelFlow::OnFrame(gameManager&) {}
void LevelFlow::startPouring(gameManager&, int) {}
void LevelFlow::stopPouring(gameManager&, int) {}
Routine LevelFlow::levelCompleted(gameManager&) { co_return; }
void LevelFlow::goToNxtLvl(gameManager&) {}
void LevelFlow::goToNxtLvlWithTribleReward(gameManager&) {}
void LevelFlow::restartGame(gameManager&) {}
void LevelFlow::goHome(gameManager&) {}
void LevelFlow::addMoney(gameManager&, double) {}
void LevelFlow::addGem(gameManager&, double) {}
void LevelFlow::addStar(gameManager&, double) {}
void LevelFlow::SetLabelSort(gameManager&, int) {}
void LevelFlow::ShowTips(gameManager&, const std::string&) {}
}  // namespace ss
