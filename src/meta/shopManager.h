#pragma once
// The cone shop panel: four snapping pages of nine cone cards, one page per tier. The
// player does not pick the cone bought: the cost button charges the page's price, a
// highlight hops over the page's locked cones and a random one of them is unlocked and
// equipped. Tapping an unlocked card equips it. The epic tier (page 2) is not for sale;
// its cones come from the wheel and the before-level prop, through UnlockEpicCone and
// GetTempLockEpicCone.
//
// The component sits on the panel itself: each time the panel is shown it reports
// "ShopOpen", checks the earn-gems video at once and every 20 s, and lowers the counters
// under the panel (the panel shows its own gem balance).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/UiEvent.h"

namespace ss {

class Button;
class Image;
class Label;
class PageView;
class gameManager;

class shopManager final : public Component {
  SS_COMPONENT(shopManager)

 public:
  static constexpr int kConesPerPage = 9;
  static constexpr int kEpicPage = 2;
  static constexpr int kFirstEpic = kEpicPage * kConesPerPage;
  static constexpr float kHopSeconds = 0.1f;
  static constexpr float kAdCheckSeconds = 20.0f;
  static constexpr const char* kNotEnoughGems = "钻石不足";

  // Gem price of one random unlock on `page`; 0 on the epic page and past the last.
  static int UnlockPrice(int page);
  // What the alert badge counts cone `id` at (the epic cones too); 0 past the catalogue.
  static int AlertPrice(int id);

  // --- set in the scene ---
  Ref<Button> costBtn;
  Ref<Label> costLabel;
  Ref<GameObject> tipBtn;
  std::vector<Ref<Label>> tierLabel;  // two: both the tier name, the second in its colour
  std::vector<Color> tierColors;
  std::vector<std::string> tierNames, tierNamesChinese;
  // One per cone id. Children: 1 the lock cover, 2 the equipped mark, 3 the picture.
  std::vector<Ref<GameObject>> items;
  Ref<PageView> scrollScript;
  Ref<Image> unlockFx;
  Ref<GameObject> unlockConfettiFx;
  Ref<gameManager> gameManagerScript;
  Ref<GameObject> earnGemBtn;
  // Shown instead of the cost button once every cone of a sold page is unlocked.
  Ref<GameObject> pageDoneNote;
  // How the scene shows a toast (the toasts live a layer above).
  std::function<void(const std::string&)> showToast;
  // The counters' drawing order to go back to when the panel is hidden.
  int counterSortWhenHidden = 0;

  // --- state ---
  int tierCost = 0;
  bool isChinese = false;
  std::vector<int> lockedCones;  // of the shown page, ascending

  void setupShop();
  void updateShop();
  void unlockCone();
  void equipCone(int id);
  // Unlocks and equips a random locked epic cone, saved with `alongside` (what paid for
  // it) as one update; returns a new, unparented, hidden copy of its picture (the caller
  // owns it), or null when every epic cone is unlocked or the store refused the update.
  GameObject* UnlockEpicCone(const StoreBatch& alongside = StoreBatch());
  // A random locked epic cone, not unlocked: its id, with `newObj` a new, unparented,
  // hidden copy of its picture; −1 (and `newObj` untouched) when none is left.
  int GetTempLockEpicCone(GameObject*& newObj);
  void IsAdReadyhome_tpql();

  // Each move of the highlight, with the cone it moved onto (two moves can fall in one
  // frame: the end of a pass and the start of the next).
  UiEvent<int> onHop;

  // An unlock's highlight is still hopping.
  bool unlocking() const { return unlocking_; }
  // The highlight's sequence (inactive when no unlock runs).
  const Sequence& unlockSequence() const { return hops_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  GameObject* Item(int id) const;
  static GameObject* Child(GameObject* item, int index);
  // The locked epic cone drawn with the engine's generator, or −1.
  int PickLockedEpic() const;
  GameObject* PictureCopy(int id) const;
  void HopOnto(int id);
  void FinishUnlock(int prize);
  void PlaceConfetti(int id);

  bool unlocking_ = false;
  float sinceAdCheck_ = 0;
  Sequence hops_;
  Tween fxFade_;
  Tween hopPop_;
};

}  // namespace ss
