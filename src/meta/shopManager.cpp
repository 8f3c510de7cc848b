/*
 * Keeps the cone cards, the cost button and the save store in step. At start setupShop reveals the
 * stored cones on their cards, then updateShop works out the locked cones, labels and price of the
 * shown page. unlockCone sells from the lockedCones and tierCost that updateShop left, so
 * updateShop runs again after a page change or an unlock. A purchase is saved whole before its
 * highlight starts; the sequence's end calls FinishUnlock, which brings the cards up to date.
 * equipCone and UnlockEpicCone likewise write the store before they move the equipped mark.
 */
#include "meta/shopManager.h"

#include <algorithm>
#include <cstdint>

#include "core/gameManager.h"
#include "persistence/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace ss {
namespace {

// Child positions on a card, so reordering a card's children in the scene breaks the lookups
// below.
constexpr int kLockCover = 1;
constexpr int kEquippedMark = 2;
constexpr int kPicture = 3;
constexpr float kFxFadeOut = 0.2f;

bool Contains(const std::vector<std::int32_t>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

int shopManager::UnlockPrice(int page) {
  switch (page) {
    case 0: return 100;
    case 1: return 150;
    case 3: return 250;
    default: return 0;
  }
}

// Ids 0 to 35 are four pages of nine: id 20 is on page 2 and counts 200, id 30 is on page 3 and
// counts 250.
int shopManager::AlertPrice(int id) {
  if (id < 0 || id > 35) return 0;
  const int page = id / kConesPerPage;
  return page == kEpicPage ? 200 : UnlockPrice(page);
}

// An id outside the catalogue gives null, which Child and Show both accept, so callers can chain
// the three without checks of their own.
GameObject* shopManager::Item(int id) const {
  if (id < 0 || id >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(id)].get();
}

GameObject* shopManager::Child(GameObject* item, int index) {
  if (!item || index >= item->transform().childCount()) return nullptr;
  return &item->transform().GetChild(index)->gameObject();
}

void shopManager::Start() {
  isChinese = true;
  const int equipped = gameManagerScript ? gameManagerScript->equippedCone : 0;
  if (PageView* pages = scrollScript.get()) {
    // Opens on the equipped cone's page: cone 13 gives 13 / 9 = page 1. The listener is added
    // afterwards, so the first refresh comes from the updateShop call below and not from this
    // move.
    pages->SetPage(equipped / kConesPerPage);
    // Settling on another page after a swipe shows that page's price and tier.
    Ref<shopManager> self = this;
    pages->onPageChanged.AddListener([self](int) {
      if (shopManager* s = self.get()) s->updateShop();
    });
  }
  setupShop();
  updateShop();
}

// Only turns things on for stored cones; a card whose id is not stored keeps the look the scene
// gave it.
void shopManager::setupShop() {
  const int equipped = gameManagerScript ? gameManagerScript->equippedCone : 0;
  for (std::int32_t id : SaveKeys().UnlockedCones()) {
    GameObject* item = Item(id);
    if (!item) continue;  // a stored id past the catalogue marks nothing
    Show(Child(item, kLockCover), false);
    if (id == equipped) Show(Child(item, kEquippedMark), true);
    Show(Child(item, kPicture), true);
  }
}

// Rereads the unlocked cones from the store on each call, so a cone has to be saved before this
// runs to leave lockedCones.
void shopManager::updateShop() {
  const int page = scrollScript ? scrollScript->currentPage() : 0;
  lockedCones.clear();
  const std::vector<std::int32_t> unlocked = SaveKeys().UnlockedCones();
  // Page 1 covers ids 9 to 17.
  for (int id = page * kConesPerPage; id < page * kConesPerPage + kConesPerPage; ++id)
    if (!Contains(unlocked, id)) lockedCones.push_back(id);

  const std::vector<std::string>& names = isChinese ? tierNamesChinese : tierNames;
  const std::size_t p = static_cast<std::size_t>(page);
  if (p < names.size()) {
    if (Label* first = tierLabel.size() > 0 ? tierLabel[0].get() : nullptr) first->SetText(names[p]);
    if (Label* second = tierLabel.size() > 1 ? tierLabel[1].get() : nullptr) {
      if (p < tierColors.size()) second->color = tierColors[p];
      second->SetText(names[p]);
    }
  }

  Button* cost = costBtn.get();
  if (page == kEpicPage) {
    Show(cost ? cost->gameObject() : nullptr, false);
    Show(tipBtn.get(), true);
    Show(pageDoneNote.get(), false);
    return;
  }
  Show(cost ? cost->gameObject() : nullptr, true);
  Show(tipBtn.get(), false);
  // A page with nothing left to sell puts its button away rather than take gems for
  // nothing; the note says why.
  const bool done = lockedCones.empty();
  Show(pageDoneNote.get(), done);
  if (done) {
    Show(cost ? cost->gameObject() : nullptr, false);
    return;
  }
  // A page without a price of its own leaves tierCost as it was.
  if (const int price = UnlockPrice(page); price > 0) tierCost = price;
  if (Label* label = costLabel.get()) label->SetText(std::to_string(tierCost));
  if (cost) {
    if (gameManagerScript && gameManagerScript->gem >= tierCost) cost->SetInteractable(true);
    cost->gameObject()->SetActive(true);
  }
}

void shopManager::unlockCone() {
  gameManager* gm = gameManagerScript.get();
  if (gm) gm->ports.feedback->Haptic(HapticKind::ImpactLight);
  // One unlock at a time, and never a payment without a cone to win.
  if (unlocking_ || lockedCones.empty()) return;
  SaveKeys keys;
  // Compares with the stored balance, not with the gameManager's gem that updateShop looks at.
  if (keys.Gem() < tierCost) {
    if (showToast) showToast(kNotEnoughGems);
    return;
  }

  // A shuffle that differs run to run and leaves the engine's generator alone: one key
  // per cone, sorted, equal keys keeping their order.
  RandomGenerator shuffle = RandomGenerator::FromClock();
  std::vector<std::pair<std::uint32_t, int>> keyed;
  keyed.reserve(lockedCones.size());
  // The mask keeps the low 31 bits of each key. The id travels with its key through the sort.
  for (int id : lockedCones) keyed.emplace_back(shuffle.NextUInt() & 0x7fffffffu, id);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> order;
  order.reserve(keyed.size());
  for (const auto& [key, id] : keyed) order.push_back(id);
  // The prize is the last entry because the hops walk the order from front to back and must stop
  // on it.
  const int prize = order.back();
  // The gems, the cone and its equipping are one update: a crash leaves the purchase
  // whole or not made, never paid for without the cone. The hops only show the draw.
  std::vector<std::int32_t> owned = keys.UnlockedCones();
  owned.push_back(prize);
  StoreBatch purchase;
  purchase.SaveIntList(SaveKeys::kUnlockedCones, owned).SaveInt(SaveKeys::kEquippedCone, prize);
  // A missing gameManager or a refused save ends here, before unlocking_ is set, so the button can
  // be tried again.
  if (!gm || !gm->addCurrency(Currency::Gem, -tierCost, purchase)) {
    Log::Error("shop: the purchase of cone " + std::to_string(prize) + " was not saved; no gems are taken");
    return;
  }

  // The highlight hops over the shuffled cones and comes to rest on the prize; a short
  // list is run twice so the hunt lasts.
  unlocking_ = true;
  Ref<shopManager> self = this;
  hops_ = Tweens::NewSequence(unlockFx.get());
  // Each cone takes one 0.1 s interval: three cones run twice last 0.6 s, nine run once last 0.9
  // s.
  const int passes = order.size() < 5 ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // Ids are captured by value, since turning the page during the hops makes updateShop refill
    // lockedCones.
    hops_.AppendCallback([self, first = order.front()] {
      shopManager* s = self.get();
      if (!s) return;
      s->HopOnto(first);
      // FinishUnlock fades the highlight to 0, so it has to be made opaque again for the next
      // hunt.
      if (Image* fx = s->unlockFx.get()) fx->color.a = 1;
    });
    for (int id : order) {
      hops_.AppendInterval(kHopSeconds);
      hops_.AppendCallback([self, id] {
        if (shopManager* s = self.get()) s->HopOnto(id);
      });
    }
  }
  hops_.OnComplete([self, prize] {
    if (shopManager* s = self.get()) s->FinishUnlock(prize);
  });
}

void shopManager::HopOnto(int id) {
  Image* fx = unlockFx.get();
  GameObject* item = Item(id);
  if (!fx || !item) return;
  // The highlight rides on the card, over its picture, even while the pages move.
  Transform& t = fx->transform();
  // Without keeping the world position, the highlight takes its place from the card; the centred
  // anchor and zero offset below then put it in the middle.
  t.SetParent(&item->transform(), false);
  t.SetAsLastSibling();
  if (RectTransform* rt = RectOf(fx->gameObject())) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
  }
  // A small pop on landing, so each hop reads as a hop.
  hopPop_.Kill();
  // The pop lasts as long as a hop, so one may be cut short by the next; resetting the scale keeps
  // its leftover from becoming the new resting size.
  t.SetLocalScale(Vector3::one());
  hopPop_ = Tweens::PunchScale(t, Vector3(0.08f, 0.08f, 0), kHopSeconds, 4, 1.0f);
  onHop.Invoke(id);
}

// Changes only what is shown, as the purchase is already in the store. The closing updateShop
// drops the prize from lockedCones, and puts the cost button away if it was the page's last.
void shopManager::FinishUnlock(int prize) {
  unlocking_ = false;
  gameManager* gm = gameManagerScript.get();
  if (gm) gm->ports.feedback->Haptic(HapticKind::NotificationSuccess);
  if (Image* fx = unlockFx.get()) {
    fxFade_.Kill();
    fxFade_ = Tweens::FadeTo(*fx, 0, kFxFadeOut);
  }
  GameObject* item = Item(prize);
  Show(Child(item, kLockCover), false);
  // Clears the mark on every card first, so that only the prize ends up carrying it.
  for (const Ref<GameObject>& other : items) Show(Child(other.get(), kEquippedMark), false);
  Show(Child(item, kEquippedMark), true);
  Show(Child(item, kPicture), true);
  PlaceConfetti(prize);
  updateShop();
}

void shopManager::PlaceConfetti(int id) {
  GameObject* confetti = unlockConfettiFx.get();
  RectTransform* item = RectOf(Item(id));
  if (!confetti || !item) return;
  RectTransform* rt = RectOf(confetti);
  RectTransform* parent = RectOf(confetti->parentObject());
  Vector2 local;
  // The card and the confetti have different parents, so the card's centre goes through canvas
  // space into the confetti parent's local space. If that fails, the burst plays where it last
  // was.
  if (rt && parent && parent->CanvasToLocal(item->canvasBounds().center(), local)) rt->SetAnchoredPosition(local);
  // Shown again from the start even when the last burst is still falling.
  confetti->SetActive(false);
  confetti->SetActive(true);
}

void shopManager::equipCone(int id) {
  GameObject* item = Item(id);
  if (!item) return;
  // The visible cover is what counts as locked here. A prize still being hopped to is already
  // stored, but its card refuses the tap until FinishUnlock lifts the cover.
  if (GameObject* cover = Child(item, kLockCover); cover && cover->activeSelf()) return;
  if (gameManager* gm = gameManagerScript.get()) gm->ports.feedback->Haptic(HapticKind::ImpactMedium);
  SaveKeys().SetEquippedCone(id);
  for (const Ref<GameObject>& other : items) Show(Child(other.get(), kEquippedMark), false);
  Show(Child(item, kEquippedMark), true);
}

// Looks through ids 18 to 26. The array has room for the whole page, and an empty result returns
// before Range is asked for a draw from nothing.
int shopManager::PickLockedEpic() const {
  const std::vector<std::int32_t> unlocked = SaveKeys().UnlockedCones();
  int candidates[kConesPerPage];
  int count = 0;
  for (int id = kFirstEpic; id < kFirstEpic + kConesPerPage; ++id)
    if (!Contains(unlocked, id)) candidates[count++] = id;
  if (count == 0) return -1;
  return candidates[Random::Range(0, count)];
}

GameObject* shopManager::PictureCopy(int id) const {
  GameObject* picture = Child(Item(id), kPicture);
  if (!picture) return nullptr;
  GameObject* copy = Instantiate(picture, nullptr);
  // Hidden at once, so the unparented copy does not show until its owner places it.
  if (copy) copy->SetActive(false);
  return copy;
}

GameObject* shopManager::UnlockEpicCone(const StoreBatch& alongside) {
  const int id = PickLockedEpic();
  if (id < 0) return nullptr;
  // Owned and equipped in one update, with whatever paid for it.
  SaveKeys keys;
  std::vector<std::int32_t> owned = keys.UnlockedCones();
  owned.push_back(id);
  // Works on a copy of the caller's batch, which stays unchanged and can be used again if the save
  // fails.
  StoreBatch update = alongside;
  update.SaveIntList(SaveKeys::kUnlockedCones, owned).SaveInt(SaveKeys::kEquippedCone, id);
  // Nothing on the cards has changed yet, so a refused save needs no undoing.
  if (!keys.store().Save(update)) return nullptr;
  GameObject* copy = PictureCopy(id);
  GameObject* item = Item(id);
  Show(Child(item, kLockCover), false);
  Show(Child(item, kPicture), true);
  if (gameManager* gm = gameManagerScript.get()) gm->ports.feedback->Haptic(HapticKind::ImpactMedium);
  for (const Ref<GameObject>& other : items) Show(Child(other.get(), kEquippedMark), false);
  Show(Child(item, kEquippedMark), true);
  updateShop();
  return copy;
}

// Saves nothing and reserves nothing: a second call, or a later UnlockEpicCone, makes its own draw
// and may land on another cone.
int shopManager::GetTempLockEpicCone(GameObject*& newObj) {
  const int id = PickLockedEpic();
  if (id < 0) return -1;
  newObj = PictureCopy(id);
  return id;
}

void shopManager::IsAdReadyhome_tpql() {
  if (gameManager* gm = gameManagerScript.get()) gm->IsAdReady("home_tpql", earnGemBtn.get());
}

void shopManager::OnEnable() {
  gameManager* gm = gameManagerScript.get();
  if (!gm) return;
  gm->ports.analytics->ReportDesignEvent("ShopOpen");
  IsAdReadyhome_tpql();
  // The check above has just been made, so the next one is due a full interval from now.
  sinceAdCheck_ = 0;
  gm->SetLabelSort(-1);
}

void shopManager::OnDisable() {
  // Undoes the -1 that OnEnable set, so the counters return to their usual drawing order.
  if (gameManager* gm = gameManagerScript.get()) gm->SetLabelSort(counterSortWhenHidden);
}

void shopManager::Update() {
  sinceAdCheck_ += Engine::Get().deltaTime();
  if (sinceAdCheck_ >= kAdCheckSeconds) {
    // Subtracting keeps the overshoot: a check made at 20.3 s leaves 0.3 s towards the next, so
    // the checks do not drift.
    sinceAdCheck_ -= kAdCheckSeconds;
    IsAdReadyhome_tpql();
  }
}

}  // namespace ss
