/*
 * Start settles where the gems land and, on an offered level, schedules Offer, which opens the
 * panel if the home screen is still free. Open passes the press to the controller and schedules
 * Reveal, which brings up the ways on. Both delayed steps fetch the controller again and do
 * nothing if it is gone.
 */
#include "content/MysteryBoxOffer.h"

#include "content/GameScene.h"
#include "core/gameManager.h"
#include "meta/mysteryBox.h"
#include "persistence/SaveKeys.h"
#include "platform/ui/Label.h"

namespace ss {

// Level 7 gives 6 % 3 == 0 and is offered; level 1 gives 0 too, so the first test keeps it out.
bool MysteryBoxOffer::OfferedAt(std::int32_t storedLevel) { return storedLevel > 1 && (storedLevel - 1) % 3 == 0; }

void MysteryBoxOffer::Start() {
  // The counters are built after the panels: their gem icon is looked up once all is there.
  if (gameManager* g = gm.get(); g && !gemCounter && !g->gemLabel.empty())
    if (Label* amount = g->gemLabel.front().get()) {
      Transform* icon = amount->transform().Find("icon");
      gemCounter = icon ? &icon->gameObject() : amount->gameObject();
    }
  if (mysteryBox* b = box.get()) b->destinationT = gemCounter;
  if (OfferedAt(SaveKeys().Level())) Invoke([this] { Offer(); }, kOfferDelay);
}

void MysteryBoxOffer::Offer() {
  gameManager* g = gm.get();
  if (!g || g->gameStarted) return;
  for (const Ref<GameObject>* other : {&g->objShopPanel, &g->objSpinPanel, &g->objPhotoPanel, &g->galleryPanel,
                                       &g->beforeGamePropPanel, &g->matchPanel})
    if (GameObject* panel = other->get(); panel && panel->activeSelf()) return;
  gameui::Open(g->mysteryBoxPanel.get());
}

void MysteryBoxOffer::Open() {
  gameManager* g = gm.get();
  if (!g) return;
  // Read before the controller's handler, which may change the button's state; with the button
  // already hidden, no Reveal is scheduled.
  const bool first = g->mysteryBoxOpenBtn && g->mysteryBoxOpenBtn->activeSelf();
  g->playMysteryBoxAnimation();
  if (first) Invoke([this] { Reveal(); }, kRevealDelay);
}

void MysteryBoxOffer::Reveal() {
  gameManager* g = gm.get();
  if (!g) return;
  g->IsAdReady("double_tpql", g->mysteryBoxDoubleBtn.get());
  if (GameObject* next = g->mysteryBoxNextBtn.get()) next->SetActive(true);
}

}  // namespace ss
