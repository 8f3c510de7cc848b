#pragma once
// The controller's meta port, in two parts the scene wiring plugs in one by one: the
// shop (cone shop and shop upgrade) and the wheel with the before-level props. A part not
// plugged in answers as the seam does: nothing is affordable, no prop is offered.
//
//   MetaParts& meta = MetaParts::Of(gm);   // installs itself on first use
//   meta.shop = ...;  meta.wheel = ...;
//
// The shop's panel component is reachable here too (`shopManagerScript`), for the wheel's
// epic-cone prize and the props' lent cone.
#include <memory>

#include "core/GamePorts.h"
#include "platform/core/Object.h"

namespace ss {

class gameManager;
class shopManager;

// The shop's side of the controller: the alert badge, the upgrade price and button, the
// shop page refresh.
class ShopPart {
 public:
  virtual ~ShopPart() = default;
  virtual bool canBuyAnyCone() = 0;
  virtual double getShopUpgradeCost() = 0;
  virtual void SetUpgradeBtn() = 0;
  virtual void UpgradeBtnState() = 0;
  virtual void updateShop() = 0;
};

// The wheel's spin state and the before-level props.
class WheelPart {
 public:
  virtual ~WheelPart() = default;
  virtual void CheckFreeSpins() = 0;
  virtual void ShowPropPanel() = 0;
};

class MetaParts final : public MetaPort {
 public:
  std::shared_ptr<ShopPart> shop;
  std::shared_ptr<WheelPart> wheel;
  // The scene's shop panel component (null until the shop is wired).
  Ref<shopManager> shopManagerScript;

  // The parts installed on `gm`: the ones already there, or a fresh empty set put in
  // place of whatever port it had.
  static MetaParts& Of(gameManager& gm);

  bool canBuyAnyCone() override { return shop && shop->canBuyAnyCone(); }
  double getShopUpgradeCost() override { return shop ? shop->getShopUpgradeCost() : 0; }
  void SetUpgradeBtn() override {
    if (shop) shop->SetUpgradeBtn();
  }
  void UpgradeBtnState() override {
    if (shop) shop->UpgradeBtnState();
  }
  void updateShop() override {
    if (shop) shop->updateShop();
  }
  void CheckFreeSpins() override {
    if (wheel) wheel->CheckFreeSpins();
  }
  void ShowPropPanel() override {
    if (wheel) wheel->ShowPropPanel();
  }
};

}  // namespace ss
