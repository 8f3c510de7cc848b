#pragma once
// The controller's shop operations (the cone-shop alert badge, the shop upgrade's price,
// button and purchase, the earn-gems button), the shop part of the meta port. The shop
// upgrade is a money sink with a rising price; each purchase reveals the next piece of
// the shop's dressing (`bgElements`), and with too little money a rewarded video pays
// for it, the upgrade given as soon as the video opens.
#include "meta/MetaParts.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace ss {

class gameManager;
class shopManager;

class ShopControls final : public ShopPart {
 public:
  static constexpr double kUpgradeBase = 200;
  static constexpr const char* kUpgradeVideo = "gift_tpql";
  // The button's background colours: can pay with money / cannot.
  static Color AffordableColour() { return Color(0, 0.3568f, 1, 1); }
  static Color UnaffordableColour() { return Color(0.5f, 0.5f, 0.5f, 1); }

  ShopControls(gameManager& gm, shopManager* shop);

  // The upgrade button's two faces; by default the controller's `costLabel` and
  // `videoLabel` themselves. A scene whose video label sits on a face of its own shows
  // and hides that face instead.
  Ref<GameObject> costFace, videoFace;

  bool canBuyAnyCone() override;
  double getShopUpgradeCost() override;
  void SetUpgradeBtn() override;
  void UpgradeBtnState() override;
  void updateShop() override;
  // The upgrade button's handler.
  void upgradeShop();
  void HideEarnGemsBtn();

 private:
  Ref<gameManager> gm_;
  Ref<shopManager> shop_;
};

}  // namespace ss
