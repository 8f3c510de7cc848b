/*
 * Plays one level of the game scene by pushing pointer and key events into the input module, where
 * a player's presses would also arrive. Play is the main routine: it waits for the layout, answers
 * offers, visits panels, pours and takes a reward, marking the stages as it goes. Update runs
 * beside it and presses away ad cards and red envelope windows, while the routine waits on
 * Blocked. The tally is kept in AutoplayRun, outside the component, so Start can tell whether the
 * run is over. The first failure sets failed_, which the routines check after their waits.
 */
#include "content/AutoplayBot.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "content/AutoplayRun.h"
#include "content/MysteryBoxOffer.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/gameManager.h"
#include "flow/SceneObjects.h"
#include "persistence/SaveKeys.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunControl.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/services/Publisher.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "redenvelope/HongbaoUIs.h"
#include "redenvelope/HongbaoWin.h"
#include "redenvelope/TixianWin.h"
#include "services/LocalPublisher.h"

namespace ss {
namespace {

// Both paths start at the match panel. If the triple button is not found the bot goes on without
// it; a missing collect button fails the run when it comes to be pressed.
constexpr const char* kTriplePath = "btnContainer/tripleBtn";
constexpr const char* kCollectPath = "btnContainer/collectBtn";
// Frames the scene may take to lay out its pour buttons before the bot gives up on it.
constexpr std::int64_t kReadyFrames = 120;
// Long enough for the prop's video to play out and pay.
constexpr std::int64_t kPropVideoFrames = 60 * 12;
// A reward button that leaves the panel open this long did not take.
constexpr float kRewardAnswerSeconds = 1.0f;

GameObject* PanelChild(const gameManager& gm, const char* path) {
  GameObject* panel = gm.matchPanel.get();
  Transform* t = panel ? panel->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

// Asks the button itself instead of trusting what was pushed, so a press that landed on something
// else shows up as not taken.
bool Pressed(GameObject* button) {
  const Button* b = button ? button->GetComponent<Button>() : nullptr;
  return b && b->isPressed();
}

// An ad covers the game (its clock stands still meanwhile).
bool AdCovers() {
  const Publisher* p = Publisher::Current();
  return p && p->AdShowing();
}

// A missing controller or panel counts as closed, which TakeReward reads as the level having
// ended.
bool MatchPanelOpen(const gameManager* gm) {
  const GameObject* panel = gm ? gm->matchPanel.get() : nullptr;
  return panel && panel->activeInHierarchy();
}

// The first object called `name` in the tree under `root` (itself included).
GameObject* FindNamed(GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  // Depth first: of two objects with the same name, the one in the earlier branch wins, even if
  // the other lies nearer the root.
  for (Transform* child : root->transform().children())
    if (GameObject* found = FindNamed(&child->gameObject(), name)) return found;
  return nullptr;
}

// Shown, laid out with a size and taking presses: a player could press it.
bool Usable(GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  const Button* b = go->GetComponent<Button>();
  const UiSystem* ui = UiSystem::Find();
  const RectTransform* rect = RectOf(go);
  if (!b || !b->IsInteractable() || !ui || !rect) return false;
  const Rect bounds = ui->ReferenceBounds(*rect);
  return bounds.width > 1 && bounds.height > 1;
}

void Count(const char* feature) { AutoplayRun::Get().Count(feature); }

// Time enough for a spin's routine (its turns and the slow-down) to show the prize.
constexpr float kSpinSeconds = 15.0f;
// A popup's fade in or out.
constexpr float kPopupSeconds = 0.6f;

}  // namespace

// The remainders spread the visits over the levels: level 10 gets shop, upgrade, wheel and
// gallery, level 11 only the withdrawal and the decoration. Past the first levels the pattern
// repeats every 60.
AutoplayBot::Visits AutoplayBot::VisitsAt(int level) {
  Visits v;
  // Level 1 also leaves remainder 1, so it is shut out by name.
  v.shop = level > 1 && level % 3 == 1;
  // From level 4, so the first levels' payouts all go to the counters.
  v.upgrade = level >= 4 && level % 2 == 0;
  v.wheel = level % 4 == 2;
  v.album = level % 5 == 3;
  v.gallery = level % 5 == 0;
  v.withdraw = level % 6 == 5;
  v.decorate = level % 4 == 3;
  return v;
}

// Without an autoplay level count no object is made, so an ordinary run carries no bot.
void AutoplayBot::Install(gameManager& controller) {
  if (LaunchOptions::Current().autoplayLevels <= 0) return;
  GameObject* o = GameObject::Create("autoplayBot");
  o->AddComponent<AutoplayBot>()->gm = &controller;
}

// Turns the targets into presses, one flavour after another, each held up to a share of the cone's
// turns. With 10 revolutions and targets 50, 30 and 20 the steps end at 5, 8 and 10; when the
// first two mix, they are held together up to 8 and the third up to 10.
std::vector<AutoplayBot::PourStep> AutoplayBot::PlanPour(const gameManager& g) {
  std::vector<int> scored;
  if (g.Targets)
    for (int t = 0; t < CreamDispenser::kTapCount && t < static_cast<int>(g.Targets->size()); ++t)
      if ((*g.Targets)[static_cast<std::size_t>(t)] > 0) scored.push_back(t);
  if (scored.empty()) return {PourStep{0, -1, 0}};  // nothing to match: any pour ends the level

  const CreamDispenser* d = g.dispenerScript.get();
  const CreamMachine* m = d ? d->creamMachineScript.get() : nullptr;
  // One revolution fewer than there are radii, as in TotalRevolutions. Without radii it is 0,
  // every threshold becomes 0 and the scores alone decide when a step is done.
  const float revolutions =
      m && m->stackRadii && !m->stackRadii->empty() ? static_cast<float>(m->stackRadii->size() - 1) : 0.0f;
  auto target = [&](int tap) { return static_cast<float>((*g.Targets)[static_cast<std::size_t>(tap)]); };
  // Above zero, since just the taps with a positive target were collected; the division below
  // depends on that.
  const float sum = std::accumulate(scored.begin(), scored.end(), 0.0f, [&](float s, int t) { return s + target(t); });

  // The level's hint to hold two buttons at once is showing: its first two flavours mix.
  const bool mix = scored.size() >= 2 && scene::ActiveSelf(scene::At(g.tutorial, 1));
  std::vector<PourStep> plan;
  float share = 0;
  for (std::size_t i = 0; i < scored.size(); ++i) {
    PourStep step{scored[i], -1, 0};
    share += target(scored[i]);
    if (mix && i == 0) {
      // Steps the loop past the partner flavour, which would otherwise be poured a second time by
      // itself.
      step.second = scored[++i];
      share += target(step.second);
    }
    // The share is cumulative, so this is a point on the whole cone and not the length of this
    // step. StepDone compares it with the turns made since the level began.
    step.untilRevolutions = revolutions * share / sum;
    plan.push_back(step);
  }
  return plan;
}

void AutoplayBot::Start() {
  AutoplayRun& run = AutoplayRun::Get();
  run.Begin(LaunchOptions::Current().autoplayLevels);
  run.SceneLoaded(Engine::Get().frameCount());
  // Checked before Play is started, so a finished run asks for exit without touching another
  // level.
  if (run.done()) {
    Log::Info("autoplay: " + std::to_string(run.levels().size()) + " levels played");
    RunControl::RequestExit(0);
    return;
  }
  StartCoroutine(Play());
}

// The ad card comes first, because it lies over everything else; the envelope is tended when no ad
// covers it. The rest of the method sets a single mark at the middle of the pour.
void AutoplayBot::Update() {
  if (failed_) return;
  CloseAdCard();
  if (!AdCovers()) TendRedEnvelope();
  if (pouringMarked_) return;
  const int total = TotalRevolutions();
  // A total of 0 means there is no machine or no radii yet, and would pass the half-way test at
  // once. With 10 revolutions the mark falls at 5.
  if (total > 0 && Revolutions() * 2.0f >= static_cast<float>(total)) {
    pouringMarked_ = true;
    RunControl::Mark("pouring");
  }
}

// Runs on real time: a covering ad stops the game's clock. A rewarded video is watched to
// its end (it closes itself and pays); any other card is closed at its close button after
// a moment, as a player does.
void AutoplayBot::CloseAdCard() {
  // Under any other publisher the cast gives null, no cover is seen and the bot presses nothing
  // here.
  const auto* publisher = dynamic_cast<const LocalPublisher*>(Publisher::Current());
  const std::optional<LocalPublisher::Cover> cover = publisher ? publisher->CoveringAd() : std::nullopt;
  if (!cover) {
    adSeconds_ = 0;
    return;
  }
  // The release comes one update after the press, so the button sees both as separate events. The
  // timer restarts for a card that may follow.
  if (closingAd_) {
    PointerUp();
    closingAd_ = false;
    adSeconds_ = 0;
    return;
  }
  // Returns before the timer runs, so a rewarded card that stays up after its last second still
  // gets the full pause before it is closed.
  if (cover->kind == AdKind::Rewarded && cover->secondsLeft > 0) return;
  adSeconds_ += Time::unscaledDeltaTime();
  const UiSystem* ui = UiSystem::Find();
  GameObject* close = cover->closeButton.get();
  const RectTransform* rect = RectOf(close);
  // The timer has already been advanced, so a close button that is laid out late is pressed on the
  // first frame it has a width.
  if (adSeconds_ < kAdCardSeconds || !ui || !rect || ui->ReferenceBounds(*rect).width <= 0) return;
  Log::Info("autoplay: closing the " + cover->position + " ad");
  closingAd_ = PointerDown(close);
}

void AutoplayBot::OnDisable() {
  // Nothing stays held by a bot that is gone.
  PointerUp();
  KeyUp();
}

Routine AutoplayBot::Play() {
  const std::int64_t giveUp = Engine::Get().frameCount() + kReadyFrames;
  co_await WaitUntil([this, giveUp] { return Ready() || Engine::Get().frameCount() > giveUp; });
  // The wait ends on readiness or on the deadline, so the state has to be read again to tell which
  // it was.
  if (!Ready()) {
    Fail("the game scene has no laid-out pour buttons, dispenser or level to play");
    co_return;
  }
  co_await WaitForSeconds(kHomeSeconds);
  RunControl::Mark("home");
  // The red envelope's check answers after the publisher's fetch (half a second).
  if (gm && gm->ChannelName() == "opposd") co_await WaitForSecondsRealtime(0.8);
  // An ad or envelope may already be up, and a press made now would land on it.
  co_await WaitWhile([this] { return Blocked(); });
  co_await TakeMysteryBox();
  if (failed_) co_return;
  if (LaunchOptions::Current().autoplayAll) co_await VisitPanels();
  // The nested routine may have failed, or the scene and its controller may have gone during its
  // waits. Both are checked before gm is used again.
  if (failed_ || !gm) co_return;
  co_await WaitWhile([this] { return Blocked(); });

  co_await PourLevel();
  if (failed_) co_return;
  co_await WaitForSeconds(kFinishedSeconds);
  RunControl::Mark("finished");

  co_await WaitUntil([this] { return MatchPanelOpen(gm.get()); });
  co_await WaitForSeconds(kMatchSettleSeconds);
  RunControl::Mark("match");
  co_await TakeReward();
  if (failed_) co_return;
  co_await WaitForSeconds(kHandedSeconds);
  RunControl::Mark("handed");
  // Both constants count from the end of TakeReward, so here just the remainder is waited.
  co_await WaitForSeconds(kFinishingSeconds - kHandedSeconds);
  RunControl::Mark("finishing");
}

Routine AutoplayBot::TakeMysteryBox() {
  if (!MysteryBoxOffer::OfferedAt(SaveKeys().Level())) co_return;
  // Takes a pointer to member, so one test serves the two buttons and the panel. It reads the
  // controller afresh at each call, and the waits below can capture it by reference because a
  // coroutine's locals live in its frame.
  auto shown = [this](Ref<GameObject> gameManager::*field) {
    const gameManager* g = gm.get();
    const GameObject* go = g ? (g->*field).get() : nullptr;
    return go && go->activeInHierarchy();
  };
  const std::int64_t giveUp = Engine::Get().frameCount() + kReadyFrames;
  co_await WaitUntil([&, giveUp] {
    return shown(&gameManager::mysteryBoxOpenBtn) || Engine::Get().frameCount() > giveUp;
  });
  if (!shown(&gameManager::mysteryBoxOpenBtn)) co_return;  // not offered over another panel
  co_await WaitForSeconds(0.3f);                            // the card has popped in
  co_await Click(gm->mysteryBoxOpenBtn.get());
  co_await WaitForSeconds(kFountainSeconds);
  RunControl::Mark("mystery-box");
  Count("mysteryBox");
  // Also ends when the controller is gone, or the routine would wait for a button that can no
  // longer appear.
  co_await WaitUntil([&] { return shown(&gameManager::mysteryBoxNextBtn) || !gm; });
  if (!gm) co_return;
  co_await WaitForSeconds(0.2f);  // laid out where it shows
  co_await Click(gm->mysteryBoxNextBtn.get());
  co_await WaitForSeconds(kRewardAnswerSeconds);
  if (shown(&gameManager::mysteryBoxPanel)) Fail("the mystery box's next button did not close its panel");
}

// Takes the offer by its video. If the panel is still up at the deadline, the video did not pay,
// and the skip button is pressed so the level can go on.
Routine AutoplayBot::TakePropOffer() {
  // Looked up at each use and not kept, as the panel can go away during the video.
  auto offer = [this] { return gm ? gm->beforeGamePropPanel.get() : nullptr; };
  auto button = [&](const char* path) -> GameObject* {
    Transform* t = offer() ? offer()->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  };
  co_await WaitForSecondsRealtime(0.4);  // the card has popped in, on real time
  co_await Click(button("card/content/useProp"));
  if (failed_) co_return;
  RunControl::Mark("prop");
  Count("prop");
  const std::int64_t giveUp = Engine::Get().frameCount() + kPropVideoFrames;
  // 720 frames, 12 seconds at 60 frames a second. The panel closing by itself means the prop was
  // paid for.
  co_await WaitUntil([&, giveUp] { return !scene::ActiveSelf(offer()) || Engine::Get().frameCount() > giveUp; });
  if (!scene::ActiveSelf(offer())) co_return;
  co_await Click(button("card/content/skipProp"));
  co_await WaitWhile([&] { return scene::ActiveSelf(offer()) && offer()->activeInHierarchy(); });
}

// Holds the button of each planned step until its part is poured, then lets go and moves to the
// next. The bot has one pointer, so the second flavour of a mixed step is held with its digit key.
Routine AutoplayBot::PourLevel() {
  plan_ = PlanPour(*gm);
  for (std::size_t k = 0; k < plan_.size(); ++k) {
    const PourStep step = plan_[k];
    const bool last = k + 1 == plan_.size();
    CreamDispenser* d = Dispenser();
    GameObject* first = d ? scene::At(d->tapBtns, static_cast<std::size_t>(step.first)) : nullptr;
    GameObject* second = d && step.second >= 0 ? scene::At(d->tapBtns, static_cast<std::size_t>(step.second)) : nullptr;
    // PointerDown has already failed the run with its own message when it returns false.
    if (!PointerDown(first)) co_return;
    if (step.second >= 0) KeyDown(step.second);
    Ref<GameObject> a = first, b = second;
    // A pushed event reaches the button when the input and UI next run, so the state is polled for
    // up to kPressFrames frames.
    for (int f = 0; f < kPressFrames && !(Pressed(a.get()) && (step.second < 0 || Pressed(b.get()))); ++f)
      co_await NextFrame();
    if (!Pressed(a.get()) || (step.second >= 0 && !Pressed(b.get()))) {
      // Names the second button if the first one is pressed, otherwise the first.
      Fail("pour button " + std::to_string(Pressed(a.get()) ? step.second : step.first) +
           " did not take the press at (" + std::to_string(static_cast<int>(pointerAt_.x)) + ", " +
           std::to_string(static_cast<int>(pointerAt_.y)) + "): something covers it or it is not interactable");
      co_return;
    }
    // The first press can bring up the prop offer instead of a pour. Both holds are let go, the
    // offer is answered, and the same buttons are pressed again.
    if (k == 0 && gm && scene::ActiveSelf(gm->beforeGamePropPanel.get())) {
      PointerUp();
      KeyUp();
      co_await TakePropOffer();
      if (failed_ || !gm) co_return;
      if (!PointerDown(first)) co_return;
      if (step.second >= 0) KeyDown(step.second);
      for (int f = 0; f < kPressFrames && !Pressed(a.get()); ++f) co_await NextFrame();
    }
    // The last step ignores its own target and holds on until the cone is complete; a cone left
    // short would never open the match panel.
    co_await WaitUntil([this, step, last] { return Completed() || (!last && StepDone(step)); });
    PointerUp();
    KeyUp();
    if (Completed()) co_return;
    co_await NextFrame();  // the finger lifts, then goes down on the next button
  }
}

Routine AutoplayBot::TakeReward() {
  gameManager* g = gm.get();
  if (!g) co_return;
  GameObject* triple = PanelChild(*g, kTriplePath);
  GameObject* collect = PanelChild(*g, kCollectPath);
  // A level the schedule decorates goes that way; otherwise the triple button shows
  // exactly when its ad is ready.
  GameObject* decorate = FindNamed(g->matchPanel.get(), "decorateBtn");
  // The decoration also needs its button to be usable; when it is not, the level falls back to the
  // triple or single reward.
  const bool decorating =
      LaunchOptions::Current().autoplayAll && VisitsAt(SaveKeys().Level()).decorate && Usable(decorate);
  // TakeTriple is asked last, so it is consulted just for levels where the triple button is really
  // there to press.
  const bool takeTriple =
      !decorating && triple && triple->activeInHierarchy() && AutoplayRun::Get().TakeTriple();

  // Read from the controller before any press, because the reward can end the level and take these
  // values with it.
  AutoplayRun::Level played;
  played.level = g->level;
  played.levelId = g->levelId;
  played.procedural = g->proceduralLvl;
  played.percentage = g->percentage;
  for (const Ref<GameObject>& star : g->matchStars)
    if (scene::ActiveSelf(scene::Child(star.get(), 1))) ++played.starsLit;
  played.reward = decorating ? "decorate" : takeTriple ? "triple" : "single";
  Log::Info("autoplay: level " + std::to_string(played.level) + " matched " +
            std::to_string(static_cast<int>(played.percentage)) + " % with " + std::to_string(played.starsLit) +
            " stars; taking the " + played.reward + " reward");
  AutoplayRun::Get().Played(played);

  // The video and its answer take many frames, so the button is held by a Ref until it is pressed.
  Ref<GameObject> collectRef = collect;
  if (decorating) {
    co_await Click(decorate);
    Count("decorate");
    // The pieces drop, the gallery takes its picture and the finishing pays the triple.
    const std::int64_t giveUp = Engine::Get().frameCount() + 60 * 20;
    // Gives up after 1200 frames, 20 seconds at 60 frames a second. A controller that has gone
    // counts as a closed panel, so the scene ending is a success.
    co_await WaitWhile([this, giveUp] { return MatchPanelOpen(gm.get()) && Engine::Get().frameCount() < giveUp; });
    if (MatchPanelOpen(gm.get())) Fail("the decorate button did not end the level");
    co_return;
  }
  if (takeTriple) {
    Count("rewarded.triple");
    co_await Click(triple);
    // The video plays on real time with the game stopped; its answer comes after it.
    co_await WaitWhile(AdCovers);
    co_await WaitForSeconds(kRewardAnswerSeconds);
    // A closed panel is the sign that the triple was paid.
    if (!MatchPanelOpen(gm.get())) co_return;
    // The video did not pay out: the single reward, as a player would take it.
    Count("rewarded.unpaid");
    // Reported again, since the reward named before the press was the triple.
    played.reward = "single";
    AutoplayRun::Get().Played(played);
  }
  // Reached by the single reward and by a triple that did not pay.
  co_await Click(collectRef.get());
  co_await WaitForSeconds(kRewardAnswerSeconds);
  if (MatchPanelOpen(gm.get()))
    Fail("the collect button at \"" + std::string(kCollectPath) + "\" did not close the match panel");
}

// Makes the visits due at the saved level one after another. A button that is hidden or disabled
// skips its visit without failing the run, while a panel that does not open or close does fail it.
Routine AutoplayBot::VisitPanels() {
  const Visits v = VisitsAt(SaveKeys().Level());
  if (v.upgrade && gm && Usable(gm->shopUpgradeBtn.get())) {
    // Kept from before the press: a higher value afterwards is how the bot knows the upgrade was
    // paid.
    const std::int32_t bg = SaveKeys().Bg();
    co_await ClickWhenFree(gm->shopUpgradeBtn.get());
    co_await WaitForSecondsRealtime(0.3);
    co_await WaitWhile([this] { return Blocked(); });  // the free upgrade's video
    co_await WaitForSeconds(0.6f);                       // the new piece grows in
    Count(SaveKeys().Bg() > bg ? "shop.upgrade" : "shop.upgradeUnpaid");
  }
  if (failed_ || !gm) co_return;
  if (v.shop) co_await VisitPopup("shopBtn", &gameManager::objShopPanel, "shop.open");
  if (failed_ || !gm) co_return;
  if (v.wheel) co_await VisitPopup("turnTableBtn", &gameManager::objSpinPanel, "wheel.open");
  if (failed_ || !gm) co_return;
  if (v.album) co_await VisitPopup("albumBtn", &gameManager::objPhotoPanel, "album");
  if (failed_ || !gm) co_return;
  if (v.gallery) co_await VisitPopup("galleryBtn", &gameManager::galleryPanel, "gallery");
  if (failed_ || !gm) co_return;
  // Here the routine just opens the window and waits; the presses inside it are made by
  // TendRedEnvelope.
  if (v.withdraw) {
    GameObject* tixian = FindNamed(gm->menuPanel.get(), "btnTixian");
    if (Usable(tixian)) {
      co_await ClickWhenFree(tixian);
      Count("redEnvelope.open");
      co_await WaitForSecondsRealtime(0.3);
      co_await WaitWhile([this] { return Blocked(); });  // answered in Update
    }
  }
}

// Opens a popup from its home button, tries what the shop or wheel offers, and closes it again.
// The panel is named by a pointer to member, so it can be read anew after each wait.
Routine AutoplayBot::VisitPopup(const char* buttonName, Ref<GameObject> gameManager::*field, const char* feature) {
  GameObject* opener = gm ? FindNamed(gm->menuPanel.get(), buttonName) : nullptr;
  if (!Usable(opener)) co_return;  // hidden on this channel or behind another screen
  co_await ClickWhenFree(opener);
  co_await WaitForSeconds(kPopupSeconds);
  auto panel = [this, field]() -> GameObject* { return gm ? ((*gm).*field).get() : nullptr; };
  auto shown = [&] { return panel() && panel()->activeInHierarchy(); };
  if (!shown()) {
    Fail(std::string("the home button ") + buttonName + " did not open its panel");
    co_return;
  }
  Count(feature);
  const std::string what = feature;
  if (what == "shop.open") {
    // Compared after the press to tell a cone that was won from a purchase that was refused.
    const std::size_t cones = SaveKeys().UnlockedCones().size();
    GameObject* cost = FindNamed(panel(), "costBtn");
    if (Usable(cost)) {
      co_await ClickWhenFree(cost);
      co_await WaitForSeconds(2.5f);  // the highlight hops onto the prize
      Count(SaveKeys().UnlockedCones().size() > cones ? "shop.cone" : "shop.coneRefused");
    }
    GameObject* earn = gm ? gm->objEarnGemBtn.get() : nullptr;
    if (shown() && Usable(earn)) {
      const double gems = SaveKeys().Gem();
      co_await ClickWhenFree(earn);
      co_await WaitForSecondsRealtime(0.3);
      co_await WaitWhile([this] { return Blocked(); });
      co_await WaitForSeconds(0.5f);
      Count(SaveKeys().Gem() > gems ? "shop.earnGems" : "shop.earnGemsUnpaid");
    }
  } else if (what == "wheel.open") {
    GameObject* star = FindNamed(panel(), "btnStar");
    GameObject* video = FindNamed(panel(), "btnVideo");
    // The star spin needs 3 stars and a usable button; otherwise the video spin is tried. With
    // neither, the wheel is simply closed again.
    GameObject* spin = gm && gm->star >= 3 && Usable(star) ? star : Usable(video) ? video : nullptr;
    if (spin) {
      Count(spin == star ? "wheel.starSpin" : "wheel.videoSpin");
      co_await ClickWhenFree(spin);
      co_await WaitForSecondsRealtime(0.3);
      co_await WaitWhile([this] { return Blocked(); });
      auto prize = [&]() -> GameObject* {
        Transform* t = panel() ? panel()->transform().Find("rewardPanel/prizeCard/take") : nullptr;
        return t ? &t->gameObject() : nullptr;
      };
      const std::int64_t giveUp = Engine::Get().frameCount() + static_cast<std::int64_t>(kSpinSeconds * 60);
      // At most 900 frames, 15 seconds at 60 frames a second. A prize that does not show is not
      // counted and does not fail the run.
      co_await WaitUntil([&, giveUp] { return Usable(prize()) || Engine::Get().frameCount() > giveUp || !gm; });
      if (Usable(prize())) {
        co_await WaitForSeconds(0.5f);  // the card has popped in
        co_await ClickWhenFree(prize());
        Count("wheel.prize");
        co_await WaitForSeconds(0.3f);
      }
    }
  } else {
    co_await WaitForSeconds(0.8f);  // looked at
  }
  // The panel may have closed by itself, and then there is no close button to press.
  if (failed_ || !shown()) co_return;
  Transform* close = panel()->transform().Find("card/close");
  if (!close || !Usable(&close->gameObject())) {
    Fail(std::string("the panel of ") + buttonName + " has no close button to press");
    co_return;
  }
  co_await ClickWhenFree(&close->gameObject());
  co_await WaitForSeconds(kPopupSeconds);
  if (shown()) Fail(std::string("the close button did not close the panel of ") + buttonName);
}

// The button can be destroyed while an ad or envelope is up. The Ref notices that, and the routine
// then ends without a press and without failing.
Routine AutoplayBot::ClickWhenFree(GameObject* button) {
  Ref<GameObject> target = button;
  co_await WaitWhile([this] { return Blocked(); });
  if (!target) co_return;
  co_await Click(target.get());
}

// A held envelope press counts too, as the window may vanish before the release and a new press
// would cut that one short.
bool AutoplayBot::Blocked() const { return AdCovers() || EnvelopeUp() || envelopeHeld_; }

// False until TendRedEnvelope has found the host.
bool AutoplayBot::EnvelopeUp() const {
  const GameObject* host = envelopeHost_.get();
  const auto* uis = host ? host->GetComponent<HongbaoStarter::HongbaoUIs>() : nullptr;
  return uis && uis->isShowingAny();
}

// The windows take every press while up, so the routines wait and this answers them: the
// new-user envelope is claimed (which opens the withdrawal window), a withdrawal is asked
// for once (it answers that the balance is short), and the window is closed.
void AutoplayBot::TendRedEnvelope() {
  using namespace HongbaoStarter;
  // The search through the root objects runs on every tenth frame, and stops while a host is
  // known.
  if (!envelopeHost_ && Engine::Get().frameCount() % 10 == 0) {
    for (GameObject* root : Engine::Get().roots())
      if (root && root->GetComponent<HongbaoUIs>() && root->activeInHierarchy()) envelopeHost_ = root;
  }
  if (envelopeHeld_) {
    PointerUp();
    envelopeHeld_ = false;
    envelopeSeconds_ = 0;
    // Noted at the release, so the next round presses close instead of asking again.
    if (pressingWithdraw_) withdrew_ = true;
    return;
  }
  GameObject* host = envelopeHost_.get();
  const auto* uis = host ? host->GetComponent<HongbaoUIs>() : nullptr;
  GameObject* button = nullptr;
  const char* feature = nullptr;
  bool withdraw = false;
  const std::size_t windows = uis ? uis->uis.size() : 0;
  for (std::size_t i = 0; i < windows; ++i) {
    HongbaoUI* window = uis->uis[i].get();
    // Hidden windows are passed over; the first one showing in list order is the one answered.
    if (!window || !window->gameObject()->activeInHierarchy()) continue;
    if (auto* envelope = dynamic_cast<HongbaoWin*>(window)) {
      button = envelope->btnClaim ? envelope->btnClaim->gameObject() : nullptr;
      feature = "redEnvelope.claim";
    } else if (auto* balance = dynamic_cast<TixianWin*>(window)) {
      withdraw = !withdrew_;
      Button* b = withdraw ? balance->btnTixian.get() : balance->btnClose.get();
      button = b ? b->gameObject() : nullptr;
      feature = withdraw ? "redEnvelope.withdraw" : "redEnvelope.close";
    }
    break;
  }
  // With no window to answer, the pause and the withdrawal note start over, so a later opening is
  // asked once again.
  if (!feature) {
    envelopeSeconds_ = 0;
    withdrew_ = false;
    return;
  }
  // Each press waits its own pause in real time: the count is set back to 0 at every release.
  envelopeSeconds_ += Time::unscaledDeltaTime();
  if (envelopeSeconds_ < kEnvelopeSeconds || !Usable(button)) return;
  Log::Info(std::string("autoplay: red envelope: ") + feature);
  // Remembered until the release, when the window that was pressed may already have changed.
  pressingWithdraw_ = withdraw;
  envelopeHeld_ = PointerDown(button);
  if (envelopeHeld_) Count(feature);
}

// Press and release fall in different frames, so the button has a frame in which it is held.
Routine AutoplayBot::Click(GameObject* button) {
  if (!PointerDown(button)) co_return;
  co_await NextFrame();
  PointerUp();
}

bool AutoplayBot::Ready() const {
  const gameManager* g = gm.get();
  const CreamDispenser* d = Dispenser();
  if (!g || !g->Targets || !d || !Machine() || d->tapBtns.size() < CreamDispenser::kTapCount) return false;
  const UiSystem* ui = UiSystem::Find();
  // The first pour button stands for the layout of them all: a width above 0 means it has been
  // placed.
  const RectTransform* rect = RectOf(d->tapBtns[0].get());
  return ui && rect && ui->ReferenceBounds(*rect).width > 0;
}

CreamDispenser* AutoplayBot::Dispenser() const {
  const gameManager* g = gm.get();
  return g ? g->dispenerScript.get() : nullptr;
}

CreamMachine* AutoplayBot::Machine() const {
  const CreamDispenser* d = Dispenser();
  return d ? d->creamMachineScript.get() : nullptr;
}

// Whole turns plus the part of the current one: 3 rotations and 90 degrees give 3.25.
float AutoplayBot::Revolutions() const {
  const CreamDispenser* d = Dispenser();
  return d ? static_cast<float>(d->dispenserRotations) + d->coveredAngle / 360.0f : 0.0f;
}

int AutoplayBot::TotalRevolutions() const {
  const CreamMachine* m = Machine();
  return m && m->stackRadii && !m->stackRadii->empty() ? static_cast<int>(m->stackRadii->size()) - 1 : 0;
}

// Needs both the scores and the turns: with targets 50 and 30 on 8 revolutions, the first step
// lasts to turn 5 even if its score is met at turn 4. A missing controller counts as done, so the
// pour's wait can end.
bool AutoplayBot::StepDone(const PourStep& step) const {
  const gameManager* g = gm.get();
  if (!g || !g->Targets) return true;
  auto met = [&](int tap) {
    // Tap -1 means the step has no second flavour. An index beyond either list is also taken as
    // met, so it cannot hold the pour up.
    if (tap < 0) return true;
    const auto i = static_cast<std::size_t>(tap);
    return i >= g->Targets->size() || i >= g->curTargets.size() || g->curTargets[i] >= (*g->Targets)[i];
  };
  return met(step.first) && met(step.second) && Revolutions() >= step.untilRevolutions;
}

bool AutoplayBot::Completed() const {
  const CreamMachine* m = Machine();
  // A machine that is gone counts as completed, which frees the wait in PourLevel.
  return !m || m->iceCreamCompleted;
}

bool AutoplayBot::PointerDown(GameObject* button) {
  InputModule* input = Input::module();
  const UiSystem* ui = UiSystem::Find();
  const RectTransform* rect = RectOf(button);
  if (!input || !ui || !rect || !button->activeInHierarchy()) {
    Fail(std::string("a button to press is ") + (button ? "hidden: " + button->name() : "missing"));
    return false;
  }
  // There is one pointer, so an earlier press is released before the new one goes down.
  PointerUp();
  // Kept for PointerUp, which releases at the same point even if the button has moved or gone.
  pointerAt_ = ui->ReferenceBounds(*rect).center();
  input->PushPointerDown(pointerAt_);
  pointerHeld_ = true;
  return true;
}

void AutoplayBot::PointerUp() {
  if (!pointerHeld_) return;
  // Cleared first and tested above, so a second call does nothing; OnDisable and PointerDown call
  // it without knowing whether a press is held.
  pointerHeld_ = false;
  if (InputModule* input = Input::module()) input->PushPointerUp(pointerAt_);
}

void AutoplayBot::KeyDown(int tap) {
  KeyUp();
  if (InputModule* input = Input::module()) {
    // Tap 0 is Digit1 and tap 2 is Digit3, which relies on the digit keys being consecutive in
    // Key.
    input->PushKey(static_cast<Key>(static_cast<int>(Key::Digit1) + tap), true);
    keyHeld_ = tap;
  }
}

void AutoplayBot::KeyUp() {
  if (keyHeld_ < 0) return;
  if (InputModule* input = Input::module())
    input->PushKey(static_cast<Key>(static_cast<int>(Key::Digit1) + keyHeld_), false);
  keyHeld_ = -1;
}

void AutoplayBot::Fail(const std::string& why) {
  // Later failures are usually the result of the first, so just that one is logged. Nothing is
  // thrown: a routine runs on until it next checks failed_.
  if (failed_) return;
  failed_ = true;
  Log::Error("autoplay: " + why + "; the run stops");
  RunControl::RequestExit(1);
}

}  // namespace ss
