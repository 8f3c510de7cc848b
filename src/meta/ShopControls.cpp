/*
 * Prices and sells the shop's dressing and keeps its button in step with the player's money. The
 * stored "bg" number drives it: it is the count of pieces bought, the index of the next piece and
 * the exponent of the price. upgradeShop moves that number on, by money or by video, then reveals
 * the piece and runs the button methods again, since both price and balance may have changed. The
 * cone alert is separate and only reads the saved cone list and the gems.
 */
#include "meta/ShopControls.h"

#include <algorithm>
#include <cmath>

#include "core/gameManager.h"
#include "flow/calcUtils.h"
#include "meta/shopManager.h"
#include "persistence/SaveKeys.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ss {
namespace {

// Child index of the price text under the upgrade button; upgradeShop checks the child count
// before using it.
constexpr int kPriceLabel = 2;
constexpr float kRevealSeconds = 0.45f;

GameObject* ObjectOf(const Ref<Label>& label) { return label ? label->gameObject() : nullptr; }

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

ShopControls::ShopControls(gameManager& gm, shopManager* shop) : gm_(&gm), shop_(shop) {
  costFace = ObjectOf(gm.costLabel);
  videoFace = ObjectOf(gm.videoLabel);
}

bool ShopControls::canBuyAnyCone() {
  gameManager* gm = gm_.get();
  if (!gm) return false;
  SaveKeys keys;
  // With no cone list saved yet there are no ids to check, so a flat 100 gems decides.
  if (!keys.HasUnlockedCones()) return gm->gem >= 100;
  const std::vector<std::int32_t> unlocked = keys.UnlockedCones();
  const int count = shop_ ? static_cast<int>(shop_->items.size()) : static_cast<int>(gm->cones.size());
  // Owning as many cones as exist means there is nothing left to buy, whatever the gems.
  if (static_cast<int>(unlocked.size()) == count) return false;
  for (int id = 0; id < count; ++id) {
    if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) continue;
    // One affordable cone that is not yet owned is enough for the alert.
    if (shopManager::AlertPrice(id) <= gm->gem) return true;
  }
  return false;
}

double ShopControls::getShopUpgradeCost() {
  // The growth factor is the single-precision 1.2, widened.
  const double growth = static_cast<double>(1.2f);
  // Each piece costs 1.2 times the one before: about 200 with none bought, 240 after one and 288
  // after two. The result is not rounded here.
  return kUpgradeBase * std::pow(growth, static_cast<double>(SaveKeys().Bg()));
}

// Money comes first: the price face shows whenever it suffices, even with a video ready. The video
// face shows only when money is short and a video can play. With neither, the price stays visible
// on a disabled button, which is why the button is enabled again at the top.
void ShopControls::SetUpgradeBtn() {
  gameManager* gm = gm_.get();
  GameObject* buttonObj = gm ? gm->shopUpgradeBtn.get() : nullptr;
  if (!buttonObj) return;
  Button* button = buttonObj->GetComponent<Button>();
  if (button) button->SetInteractable(true);
  if (gm->money >= getShopUpgradeCost()) {
    Show(costFace.get(), true);
    Show(videoFace.get(), false);
  } else if (gm->ports.publisher->IsReady(kUpgradeVideo)) {
    Show(costFace.get(), false);
    Show(videoFace.get(), true);
  } else {
    Show(costFace.get(), true);
    Show(videoFace.get(), false);
    if (button) button->SetInteractable(false);
  }
}

void ShopControls::UpgradeBtnState() {
  gameManager* gm = gm_.get();
  if (!gm) return;
  // The background is looked up by name on each call; when it is not found, nothing is coloured.
  GameObject* bg = GameObject::Find("upGradeBtnBg");
  Image* image = bg ? bg->GetComponent<Image>() : nullptr;
  if (!image) return;
  image->color = gm->money >= getShopUpgradeCost() ? AffordableColour() : UnaffordableColour();
}

void ShopControls::updateShop() {
  if (shopManager* shop = shop_.get()) shop->updateShop();
}

void ShopControls::upgradeShop() {
  gameManager* gm = gm_.get();
  if (!gm) return;
  SaveKeys keys;
  const int n = keys.Bg();
  const int dressing = static_cast<int>(gm->bgElements.size());
  if (n < 0 || n >= dressing) {
    // Nothing left to buy (the button is hidden then); nothing is paid.
    Log::Warning("shop upgrade: \"bg\" is " + std::to_string(n) + " of " + std::to_string(dressing) +
                 " upgrades; nothing to buy");
    Show(gm->shopUpgradeBtn.get(), false);
    return;
  }
  // Read before "bg" is raised, because the price is computed from the stored value and would
  // otherwise be that of the next piece.
  const double cost = getShopUpgradeCost();
  if (gm->money >= cost) {
    gm->ports.analytics->ReportDesignEvent("ShopUpgrade");
    // The money and the piece are one update: a crash never takes one without the other.
    StoreBatch piece;
    piece.SaveInt(SaveKeys::kBg, n + 1);
    if (!gm->addCurrency(Currency::Money, -cost, piece)) {
      Log::Error("shop upgrade: piece " + std::to_string(n) + " was not saved; no money is taken");
      return;
    }
  } else {
    // The upgrade is given as the video opens; a video that does not succeed only
    // refreshes the button.
    Ref<gameManager> weak = gm;
    gm->ports.ads->OpenRewarded(kUpgradeVideo, [weak](bool success) {
      gameManager* m = weak.get();
      if (success || !m) return;
      m->ports.meta->SetUpgradeBtn();
      m->ports.meta->UpgradeBtnState();
    });
    // Only this branch sets "bg" directly; the money branch has already saved it in its batch.
    keys.SetBg(n + 1);
  }
  Log::Info("index" + std::to_string(n));
  if (GameObject* piece = gm->bgElements[static_cast<std::size_t>(n)].get()) {
    piece->SetActive(true);
    // It grows into place, so the new piece catches the eye.
    Transform& t = piece->transform();
    // The full scale has to be read before the shrink, as it is the tween's target.
    const Vector3 full = t.localScale();
    t.SetLocalScale(full * 0.01f);
    Tweens::Scale(t, full, kRevealSeconds).SetEase(Ease::OutBack).SetTarget(piece);
  }
  // "bg" is already n + 1 here, so the label gets the next price: after the first purchase, about
  // 240. After the last piece there is no next price and the button is hidden.
  if (n + 1 < dressing) {
    GameObject* button = gm->shopUpgradeBtn.get();
    Transform* child = button && button->transform().childCount() > kPriceLabel
                           ? button->transform().GetChild(kPriceLabel)
                           : nullptr;
    if (Label* price = child ? child->gameObject().GetComponent<Label>() : nullptr)
      price->SetText(calcUtils::FormatNumber(getShopUpgradeCost()));
  } else {
    Show(gm->shopUpgradeBtn.get(), false);
  }
  SetUpgradeBtn();
  UpgradeBtnState();
}

void ShopControls::HideEarnGemsBtn() {
  if (gameManager* gm = gm_.get()) Show(gm->objEarnGemBtn.get(), false);
}

}  // namespace ss
