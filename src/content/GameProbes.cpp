/*
 * Compares the game's state with the last published copy once per frame and passes just the
 * differences to named probes. Install puts the component on an object of its own and hands it the
 * controller; LateUpdate then reads the controller, the stored progress and the laid-out
 * rectangles. The screen is worked out first, because a change of screen is also what makes Stored
 * read the unlocked cones again.
 */
#include "content/GameProbes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/gameManager.h"
#include "flow/SceneObjects.h"
#include "persistence/GameArchive.h"
#include "persistence/SaveKeys.h"
#include "platform/app/Probe.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ss {
namespace {

constexpr const char* kPourButtonProbes[] = {"game.pourButton0", "game.pourButton1", "game.pourButton2"};

GameObject* PanelChild(GameObject* panel, const char* path) {
  Transform* t = panel ? panel->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

// Fifteen significant digits without trailing zeros: 120.0 gives "120" and 0.5 gives "0.5", but
// 1e15 switches to exponent form, "1e+15".
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

}  // namespace

void GameProbes::Install(gameManager& controller) {
  GameObject* o = GameObject::Create("gameProbes");
  o->AddComponent<GameProbes>()->gm = &controller;
}

void GameProbes::LateUpdate() {
  gameManager* g = gm.get();
  if (!g) return;
  const CreamDispenser* d = g->dispenerScript.get();
  const CreamMachine* machine = d ? d->creamMachineScript.get() : nullptr;
  GameObject* match = g->matchPanel.get();
  const bool matchOpen = match && match->activeInHierarchy();
  // A latch: nothing in this class clears it, so once the match panel has been open, closing it
  // reads as "finishing" and cannot fall back to "finished" or "pouring".
  matchSeen_ = matchSeen_ || matchOpen;
  // The first condition that holds wins, so the later stages are tested first: completed cream
  // reads "finished" even while gameStarted is still true.
  const char* screen = matchOpen                               ? "match"
                       : matchSeen_                            ? "finishing"
                       : machine && machine->iceCreamCompleted ? "finished"
                       : g->gameStarted                        ? "pouring"
                       : scene::ActiveSelf(g->menuPanel.get()) ? "home"
                                                               : "";
  // Kept in a variable because screen_ is overwritten before Stored needs the answer.
  const bool screenChanged = screen_ != screen;
  if (screenChanged) {
    screen_ = screen;
    Probe::Set("game.screen", screen_);
  }
  // The numeric copies start at -1, so a level or balance of 0 still counts as a change on the
  // first frame.
  if (level_ != g->level) {
    level_ = g->level;
    Probe::Set("game.level", std::to_string(level_));
  }
  if (money_ != g->money) {
    money_ = g->money;
    Probe::Set("game.money", Number(money_));
  }
  if (gems_ != g->gem) {
    gems_ = g->gem;
    Probe::Set("game.gems", Number(gems_));
  }
  Stored(*g, screenChanged);
  if (const Label* label = g->levelLabel.get(); label && label->text() != levelLabel_) {
    levelLabel_ = label->text();
    Probe::Set("game.levelLabel", levelLabel_);
  }

  // The index picks the slot, the probe name and the tap alike, so kTapCount must not exceed the
  // three names; slots 3 to 6 belong to the calls below.
  for (int i = 0; i < CreamDispenser::kTapCount; ++i)
    Place(i, kPourButtonProbes[i], d ? scene::At(d->tapBtns, static_cast<std::size_t>(i)) : nullptr);
  Place(3, "game.collectButton", PanelChild(match, "btnContainer/collectBtn"));
  Place(4, "game.tripleButton", PanelChild(match, "btnContainer/tripleBtn"));
  Place(5, "game.levelLabelRect", g->levelLabel ? g->levelLabel->gameObject() : nullptr);
  Place(6, "game.matchCard", PanelChild(match, "card"));
}

void GameProbes::Stored(gameManager& g, bool screenChanged) {
  if (screenChanged) {
    std::vector<std::int32_t> cones = SaveKeys().UnlockedCones();
    // Sorted as numbers before joining, so 10 comes after 2.
    std::sort(cones.begin(), cones.end());
    std::string text;
    for (std::int32_t id : cones) text += (text.empty() ? "" : ",") + std::to_string(id);
    Probe::Set("game.unlockedCones", text);
  }
  GameArchive* archive = GameArchive::Of(g);
  // Without an archive the album and gallery are skipped; the cones above come from the store and
  // are already published.
  if (!archive) return;
  // The album is filled at the level's start; its size says when to list it again.
  const auto& entries = archive->album().entries();
  if (album_ != entries.size()) {
    album_ = entries.size();
    std::string text;
    for (const PhotoAlbum::Entry& e : entries) text += (text.empty() ? "" : ",") + std::to_string(e.photo.level);
    Probe::Set("game.album", text);
  }
  if (const int gallery = archive->gallery().Count(); gallery_ != gallery) {
    gallery_ = gallery;
    Probe::Set("game.gallery", std::to_string(gallery_));
  }
}

void GameProbes::Place(int slot, const char* name, GameObject* go) {
  const UiSystem* ui = UiSystem::Find();
  const RectTransform* rect = RectOf(go);
  // A hidden element keeps its last published place. `go` is dereferenced only after its rectangle
  // was found.
  if (!ui || !rect || !go->activeInHierarchy()) return;
  const Rect r = ui->ReferenceBounds(*rect);
  // Whole pixels keep tiny layout shifts from publishing again: 409.6 and 410.3 both become 410.
  Rect rounded(std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
  Rect& last = places_[static_cast<std::size_t>(slot)];
  if (rounded == last) return;
  last = rounded;
  Probe::Set(name,
             Number(rounded.x) + "," + Number(rounded.y) + "," + Number(rounded.width) + "," + Number(rounded.height));
}

}  // namespace ss
