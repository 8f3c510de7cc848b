/*
 * Passes the controller's lifecycle and level operations on to the installed flow, handing over
 * the controller itself so that the flow can work on its fields. Without a flow, forwarded actions
 * do nothing and forwarded questions answer false. Two methods take another path: addXp counts
 * directly in curTargets, and decorateIceCream goes through a port.
 */
#include "core/gameManager.h"

#include "platform/core/GameObject.h"

namespace ss {

// curTargets must already be sized to cover flavorID, and the index must not be negative.
void gameManager::addXp(int flavorID) { curTargets[static_cast<std::size_t>(flavorID)] += 1; }

// The lifecycle and the level's operations belong to the installed flow.
void gameManager::Awake() {
  // A flow installed after this point misses OnCreated, since the call is not repeated.
  if (flow) flow->OnCreated(*this);
}
void gameManager::Start() {
  if (flow) flow->OnStart(*this);
}
void gameManager::Update() {
  if (flow) flow->OnFrame(*this);
}

void gameManager::startPouring(int i) {
  if (flow) flow->startPouring(*this, i);
}
void gameManager::stopPouring(int i) {
  if (flow) flow->stopPouring(*this, i);
}
// The flow's routine is handed back to the caller, not started here; without a flow the caller
// gets an empty one.
Routine gameManager::levelCompleted() {
  if (flow) return flow->levelCompleted(*this);
  return {};
}
void gameManager::goToNxtLvl() {
  if (flow) flow->goToNxtLvl(*this);
}
void gameManager::goToNxtLvlWithTribleReward() {
  if (flow) flow->goToNxtLvlWithTribleReward(*this);
}
void gameManager::restartGame() {
  if (flow) flow->restartGame(*this);
}
void gameManager::goHome() {
  if (flow) flow->goHome(*this);
}
void gameManager::addMoney(double amount) {
  if (flow) flow->addMoney(*this, amount);
}
void gameManager::addGem(double amount) {
  if (flow) flow->addGem(*this, amount);
}
void gameManager::addStar(double amount) {
  if (flow) flow->addStar(*this, amount);
}
bool gameManager::addCurrency(Currency currency, double amount, const StoreBatch& alongside) {
  return flow && flow->addCurrency(*this, currency, amount, alongside);
}
void gameManager::showCurrency(Currency currency, double amount) {
  if (flow) flow->showCurrency(*this, currency, amount);
}
void gameManager::SetLabelSort(int i) {
  if (flow) flow->SetLabelSort(*this, i);
}
void gameManager::ShowTips(const std::string& text) {
  if (flow) flow->ShowTips(*this, text);
}
void gameManager::toggleHaptic() {
  if (flow) flow->toggleHaptic(*this);
}
void gameManager::OpenBanner() {
  if (flow) flow->OpenBanner(*this);
}
void gameManager::ShowMiniVideo() {
  if (flow) flow->ShowMiniVideo(*this);
}
void gameManager::HideMiniVideo() {
  if (flow) flow->HideMiniVideo(*this);
}
bool gameManager::CheckShowMiniVideo() { return flow && flow->CheckShowMiniVideo(*this); }
void gameManager::ShowInterstitial(const std::string& type) {
  if (flow) flow->ShowInterstitial(*this, type);
}
// Does not depend on a flow, but ports.decoration must be set.
void gameManager::decorateIceCream() { ports.decoration->decorateIceCream(*this); }
void gameManager::showRewardedAd(const std::string& param) {
  if (flow) flow->showRewardedAd(*this, param);
}
// Without a flow, `go` is neither shown nor hidden.
bool gameManager::IsAdReady(const std::string& Adname, GameObject* go) {
  return flow && flow->IsAdReady(*this, Adname, go);
}
void gameManager::clickMoreGame() {
  if (flow) flow->clickMoreGame(*this);
}
void gameManager::openStoreForRating(bool param) {
  if (flow) flow->openStoreForRating(*this, param);
}

}  // namespace ss
