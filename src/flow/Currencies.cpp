// Money, gems and stars: every change is stored at once and shown on its labels with a
// pulse. Amounts never go below 0; the spending callers check the balance beforehand. A
// change that is only right together with other keys (a cone and its price) is saved
// with them as one update (addCurrency); a cost that waits for what it buys is shown
// first and saved later with it (showCurrency).
#include <algorithm>
#include <cstdio>

#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/StoredProgress.h"
#include "flow/calcUtils.h"
#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace ss {
namespace {

constexpr float kTipSeconds = 2.0f;

// Up to 15 significant digits, as a number reads in a log line.
std::string LogNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace

void LevelFlow::ShowCount(Label* label, double value, Tween& pulse) {
  if (!label) return;
  label->SetText(calcUtils::FormatNumber(value));
  // A pulse still running is cut short: punches on top of each other would drift.
  pulse.Kill();
  Transform& t = label->transform();
  t.SetLocalScale(Vector3::one());
  pulse = Tweens::PunchScale(t, Vector3(0.2f, 0.2f, 0.2f), 0.5f, 10, 1.0f);
}

void LevelFlow::addMoney(gameManager& gm, double amount) {
  Log::Info("addMoneyaddMoney");
  gm.money += amount;
  Log::Info("money" + LogNumber(gm.money));
  if (gm.money < 0) gm.money = 0;
  progress::Store().SaveDouble(progress::kMoney, gm.money);
  ShowMoney(gm);
}

void LevelFlow::addGem(gameManager& gm, double amount) {
  gm.gem = std::max(gm.gem + amount, 0.0);
  progress::Store().SaveDouble(progress::kGem, gm.gem);
  ShowGem(gm);
}

void LevelFlow::addStar(gameManager& gm, double amount) {
  gm.star = std::max(gm.star + amount, 0.0);
  progress::Store().SaveDouble(progress::kStar, gm.star);
  ShowStar(gm);
}

bool LevelFlow::addCurrency(gameManager& gm, Currency currency, double amount, const StoreBatch& alongside) {
  double& held = Held(gm, currency);
  const double next = std::max(held + amount, 0.0);
  StoreBatch update = alongside;
  update.SaveDouble(KeyOf(currency), next);
  // Nothing is shown before the store has it: a refused update leaves the old amount.
  if (!progress::Store().Save(update)) return false;
  held = next;
  Show(gm, currency);
  return true;
}

void LevelFlow::showCurrency(gameManager& gm, Currency currency, double amount) {
  double& held = Held(gm, currency);
  held = std::max(held + amount, 0.0);
  Show(gm, currency);
}

double& LevelFlow::Held(gameManager& gm, Currency currency) {
  switch (currency) {
    case Currency::Money: return gm.money;
    case Currency::Gem: return gm.gem;
    case Currency::Star: break;
  }
  return gm.star;
}

const char* LevelFlow::KeyOf(Currency currency) {
  switch (currency) {
    case Currency::Money: return progress::kMoney;
    case Currency::Gem: return progress::kGem;
    case Currency::Star: break;
  }
  return progress::kStar;
}

void LevelFlow::Show(gameManager& gm, Currency currency) {
  switch (currency) {
    case Currency::Money: return ShowMoney(gm);
    case Currency::Gem: return ShowGem(gm);
    case Currency::Star: return ShowStar(gm);
  }
}

void LevelFlow::ShowMoney(gameManager& gm) {
  gm.ports.feedback->Haptic(HapticKind::ImpactMedium);
  ShowCount(gm.moneyLabel.get(), gm.money, moneyPulse_);
}

void LevelFlow::ShowGem(gameManager& gm) {
  gm.ports.feedback->Haptic(HapticKind::ImpactMedium);
  gemPulses_.resize(gm.gemLabel.size());
  for (std::size_t i = 0; i < gm.gemLabel.size(); ++i) ShowCount(gm.gemLabel[i].get(), gm.gem, gemPulses_[i]);
  if (GameObject* shop = gm.objShopPanel.get(); shop && shop->activeInHierarchy()) gm.ports.meta->updateShop();
}

void LevelFlow::ShowStar(gameManager& gm) {
  ShowCount(gm.starLabel.get(), gm.star, starPulse_);
  gm.ports.meta->CheckFreeSpins();
}

void LevelFlow::SetLabelSort(gameManager& gm, int i) {
  for (Canvas* canvas : {gm.moneyCanvas.get(), gm.gemCanvas.get(), gm.starCanvas.get()})
    if (canvas) canvas->sortingOrder = i;
}

void LevelFlow::ShowTips(gameManager& gm, const std::string& text) { gm.ports.ui->ShowTips(text, kTipSeconds); }

}  // namespace ss
