// The lucky-draw wheel and the before-level prop in the game scene: the draw over every
// number 0–99, the first spin, the pointer coming to rest inside the paid sector, the
// prize paid only once it stops, the video spins' daily limit and reset, the epic cone's
// fallback to gems, the home button's breathing, the spin's use of the engine's
// generator, and the prop offer's conditions, pause and loan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/ConfigLoader.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/WheelPanel.h"
#include "core/CreamDispenser.h"
#include "game_scene_fixture.h"
#include "meta/BeforeGameProps.h"
#include "meta/LuckyDraw.h"
#include "meta/MetaParts.h"
#include "meta/WheelControls.h"
#include "meta/shopManager.h"
#include "platform/core/Random.h"
#include "platform/input/Key.h"
#include "platform/store/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shop_fakes.h"
#include "support/CrashImages.h"

namespace ss::test {
namespace {

// Cone 0 is always in the list. With allEpics it is followed by the whole page of epic ids, ten
// ids in all, which leaves the epic sector no cone to give.
std::vector<std::int32_t> Owned(bool allEpics) {
  std::vector<std::int32_t> ids{0};
  if (allEpics)
    for (int id = shopManager::kFirstEpic; id < shopManager::kFirstEpic + shopManager::kConesPerPage; ++id)
      ids.push_back(id);
  return ids;
}

// The pointer's resting angle in [0, 360).
float RestAngle(GameObject* point) {
  // fmod keeps the sign of its first argument, so a single call could return a negative angle.
  // Adding a turn and reducing again cures that: -30 becomes 330, and 390 becomes 30.
  const float z = point->transform().localEulerAngles().z;
  return std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
}

// Drives the real game scene through its buttons, with the shop's video and publisher services
// replaced by fakes. Tests prepare the save first, then open the wheel or reload the scene so that
// the prepared values are read.
class WheelTest : public GameSceneTest {
 protected:
  SaveStore& Store() { return SaveStore::Default(); }
  // Needed whenever a test changes saved values that the scene reads at its start. It fetches gm
  // again and replaces the fakes, so references into the old scene must not be used afterwards,
  // and videos marked ready before the call have to be marked again.
  void Reload() {
    engine.LoadSceneNow("game");
    Tick(2);
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    fakes = ShopFakes();
    fakes.InstallOn(*gm);
  }
  LuckyDraw& Wheel() { return *gm->objSpinPanel->GetComponent<LuckyDraw>(); }
  void OpenWheel() {
    Click(GameObject::Find("turnTableBtn"));
    TickSeconds(0.3f);
    ASSERT_TRUE(gm->objSpinPanel->activeSelf());
  }
  bool Interactable(const Ref<Button>& b) { return b->interactable(); }
  // A whole spin: fast turns, slow-down and a few frames to pay.
  void FinishSpin() {
    // The fast turns in degrees, divided by degrees a second, give their length in seconds; the
    // slow-down and a short margin follow. Called in the middle of a spin it merely waits longer
    // than needed.
    TickSeconds(static_cast<float>(WheelTuning::kInitSpinTurns * 360) / WheelTuning::kRotateSpeed +
                WheelTuning::kSlowTime + 0.3f);
    ASSERT_FALSE(Wheel().spinning());
  }
  // The sector the designer's thresholds give number r.
  int SectorOf(int r) {
    // States the rule apart from the wheel's own code, so spins are checked against the thresholds
    // and not against GetRandomIndex. The first sector whose threshold lies above r wins: with 30
    // and 55 first in the table, 29 gives sector 0 and 30 gives sector 1. A number past the last
    // threshold falls back to sector 0.
    const auto& s = Wheel()._luckyDrawSettings;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (static_cast<float>(r) < s[i].Prop) return static_cast<int>(i);
    return 0;
  }

  void HideMiniVideoNow() {
    gm->HideMiniVideo();
    ASSERT_FALSE(gm->miniVideo->activeSelf());
  }

  ShopFakes fakes;
};

TEST(WheelDraw, EveryNumberLandsInTheSectorItsThresholdGives) {
  struct Case {
    const char* name;
    std::vector<float> props;
    // [first, last] number of each expected sector, in order.
    std::vector<std::array<int, 3>> ranges;  // {from, to, sector}
  };
  // Thresholds are exclusive upper limits. If the last one is 90, the numbers 90 to 99 belong to
  // no sector and go to sector 0. A threshold of 30.5 still takes 30, while 31 goes to the next
  // sector.
  const Case cases[] = {
      {"30 60 100", {30, 60, 100}, {{0, 29, 0}, {30, 59, 1}, {60, 99, 2}}},
      {"last below 100", {30, 60, 90}, {{0, 29, 0}, {30, 59, 1}, {60, 89, 2}, {90, 99, 0}}},
      {"shipped", {30, 55, 60, 80, 93, 100}, {{0, 29, 0}, {30, 54, 1}, {55, 59, 2}, {60, 79, 3}, {80, 92, 4}, {93, 99, 5}}},
      {"fractional", {30.5f, 60, 100}, {{0, 30, 0}, {31, 59, 1}, {60, 99, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LuckyDraw draw;
    // Only the threshold matters for the draw, so the angles and the prize are fillers, and the
    // wheel needs no scene around it.
    for (float p : c.props) draw._luckyDrawSettings.push_back({0, 10, p, LuckyDrawRewardType::Diamond1});
    int covered = 0;
    for (const auto& [from, to, sector] : c.ranges)
      for (int r = from; r <= to; ++r, ++covered) EXPECT_EQ(draw.GetRandomIndex(r), sector) << "r = " << r;
    EXPECT_EQ(covered, 100) << "the table covers every number 0–99 once";
  }
}

TEST_F(WheelTest, TheShippedTableIsTheWheelsAndItsOddsAddUp) {
  const DesignerDataResult loaded = ConfigLoader::LoadDesignerData();
  ASSERT_TRUE(loaded.ok()) << loaded.Message();
  const WheelTable& t = loaded.data().wheel;
  // Asserted because the first-spin check below reads the third sector.
  ASSERT_GE(t.sectors.size(), 3u);
  EXPECT_EQ(t.sectors.back().settings.Prop, 100) << "every number draws its own sector";
  EXPECT_EQ(t.sectors[2].settings.RewardType, LuckyDrawRewardType::ModelOrDimaond) << "the first spin's prize";
  EXPECT_EQ(Wheel()._luckyDrawSettings.size(), t.sectors.size());
  // The wheel's slices go once round without gaps, each holding its pointer range.
  const auto slices = t.Slices();
  float total = 0;
  for (std::size_t i = 0; i < slices.size(); ++i) {
    // The widths have to add up to one full turn. The two checks that follow keep each pointer
    // range inside its slice, so the pointer can't come to rest over a neighbouring prize.
    total += slices[i].to - slices[i].from;
    const LuckyDrawSettings& s = t.sectors[i].settings;
    EXPECT_LE(slices[i].from, s.Angel1);
    EXPECT_GE(slices[i].to, s.Angel2);
  }
  EXPECT_NEAR(total, 360, 1e-3);
}

TEST_F(WheelTest, TheFirstSpinPaysTheThirdSectorAndTheSecondTheDrawnOne) {
  fakes.InstallOn(*gm);
  Store().SaveIntList("unlockedCones", Owned(true));  // the third sector pays gems then
  // Enough for two spins at three stars each; the first click must leave 3.
  gm->addStar(6);
  OpenWheel();
  LuckyDraw& wheel = Wheel();
  ASSERT_TRUE(Interactable(wheel._btnStar));
  int drawn = -1;
  wheel.onSpinDrawn.AddListener([&](int i) { drawn = i; });
  // A seed whose number would not pick the third sector.
  std::uint32_t seed = 1;
  // Each trial takes the first number a generator with this seed would give, and the search stops
  // at one outside the third sector. Landing there anyway then proves the first-spin rule, not
  // luck.
  for (;; ++seed) {
    RandomGenerator copy(seed);
    if (SectorOf(copy.Range(0, 100)) != 2) break;
  }
  Random::InitState(seed);
  Click(wheel._btnStar->gameObject());
  EXPECT_EQ(gm->star, 3);
  // The listener has already run when the click returns, so the sector is settled before the
  // pointer has turned.
  EXPECT_EQ(drawn, 2);
  EXPECT_TRUE(Store().LoadBool("FirstSpin").value_or(false)) << "pending until paid";
  FinishSpin();
  const LuckyDrawSettings& third = wheel._luckyDrawSettings[2];
  // The prize's angles are checked with 0.01 of a degree to spare for float rounding.
  const float rest = RestAngle(wheel._point.get());
  EXPECT_GE(rest, third.Angel1 - 0.01f);
  EXPECT_LE(rest, third.Angel2 + 0.01f);
  // The player started without gems, so the total is the prize itself.
  EXPECT_EQ(gm->gem, wheel._rewardCount[5]);
  EXPECT_EQ(Store().LoadBool("FirstSpin"), false);

  // The second spin draws: the sector its number gives.
  Click(&wheel._rewardPanel->transform().Find("prizeCard/take")->gameObject());
  Tick();
  RandomGenerator copy;
  // Copies the engine generator's state right before the click, so the next number can be foretold
  // without using it up. Any draw between this line and the click would make the forecast wrong.
  copy.SetState(Random::state());
  const int expected = SectorOf(copy.Range(0, 100));
  Click(wheel._btnStar->gameObject());
  EXPECT_EQ(drawn, expected);
  FinishSpin();
  const LuckyDrawSettings& paid = wheel._luckyDrawSettings[static_cast<std::size_t>(expected)];
  const float second = RestAngle(wheel._point.get());
  EXPECT_GE(second, paid.Angel1 - 0.01f);
  EXPECT_LE(second, paid.Angel2 + 0.01f);
}

TEST_F(WheelTest, ThePrizeIsPaidOnlyOnceThePointerStopsAndTheCloseButtonWaits) {
  fakes.InstallOn(*gm);
  // With the flag cleared the spin is an ordinary draw and isn't steered to the third sector.
  Store().SaveBool("FirstSpin", false);
  // Just one spin's worth, so that after it the star button must stay off and its price turn red.
  gm->addStar(3);
  OpenWheel();
  LuckyDraw& wheel = Wheel();
  int paid = -1;
  wheel.onRewarded.AddListener([&](int i) { paid = i; });
  Click(wheel._btnStar->gameObject());
  const double gems = gm->gem;
  EXPECT_FALSE(Interactable(wheel._btnClose));
  EXPECT_FALSE(Interactable(wheel._btnStar));
  EXPECT_FALSE(Interactable(wheel._btnVideo));
  TickSeconds(1.0f);
  const float turning = wheel._point->transform().localEulerAngles().z;
  TickSeconds(0.1f);
  EXPECT_NE(wheel._point->transform().localEulerAngles().z, turning) << "the pointer turns";
  // By now 1.1 s plus the slow-down's length have passed. That falls short of a whole spin only
  // while the fast turns last longer than 1.1 s, so shortening them in WheelTuning can break the
  // checks below.
  TickSeconds(WheelTuning::kSlowTime);  // into the slow-down, not yet at rest
  EXPECT_EQ(gm->gem, gems);
  EXPECT_FALSE(wheel._rewardPanel->activeSelf());
  EXPECT_FALSE(Interactable(wheel._btnClose));
  FinishSpin();
  EXPECT_GE(paid, 0);
  EXPECT_GT(gm->gem, gems);
  EXPECT_TRUE(wheel._rewardPanel->activeSelf());
  EXPECT_TRUE(Interactable(wheel._btnClose));
  EXPECT_FALSE(Interactable(wheel._btnStar)) << "no stars left";
  EXPECT_EQ(wheel._txtStarNeeds->color, Color(1, 0, 0, 1));
}

TEST_F(WheelTest, TheTKeySpinsWithoutPaymentAndNotAgainWhileSpinning) {
  fakes.InstallOn(*gm);
  Store().SaveBool("FirstSpin", false);
  gm->addStar(3);
  OpenWheel();
  LuckyDraw& wheel = Wheel();
  EXPECT_EQ(wheel._txtStarNeeds->color, Color::white());
  int spins = 0;
  wheel.onSpinDrawn.AddListener([&](int) { ++spins; });
  // The first press starts a spin; the second comes about half a second later, while the pointer
  // still turns, and must be ignored. The key is released in between so that the second push
  // counts as a new press.
  for (int press = 0; press < 2; ++press) {
    Input().PushKey(Key::T, true);
    Tick();
    Input().PushKey(Key::T, false);
    TickSeconds(0.5f);
  }
  EXPECT_EQ(spins, 1);
  EXPECT_EQ(gm->star, 3) << "no payment";
  FinishSpin();
  EXPECT_TRUE(wheel._rewardPanel->activeSelf());
}

TEST_F(WheelTest, TheSlowDownRunsOnUnscaledTime) {
  fakes.InstallOn(*gm);
  Store().SaveBool("FirstSpin", false);
  OpenWheel();
  LuckyDraw& wheel = Wheel();
  wheel.RandomStart();
  // Runs past the fast turns at normal speed, so time is stopped only once the slow-down has
  // begun. The test therefore says nothing about the fast turns at time scale 0.
  TickSeconds(static_cast<float>(WheelTuning::kInitSpinTurns * 360) / WheelTuning::kRotateSpeed + 0.2f);
  Time::SetTimeScale(0);
  TickSeconds(WheelTuning::kSlowTime + 0.3f);
  EXPECT_FALSE(wheel.spinning());
  EXPECT_TRUE(wheel._rewardPanel->activeSelf());
  // The time scale is global, so it is put back before the test ends.
  Time::SetTimeScale(1);
}

TEST_F(WheelTest, ASpinDrawsTheNumberTheTurnsAndTheRestingAngleFromTheEngineGenerator) {
  fakes.InstallOn(*gm);
  Store().SaveBool("FirstSpin", false);
  OpenWheel();
  LuckyDraw& wheel = Wheel();
  // A seed whose sector pays gems, so the shop's pick draws nothing.
  std::uint32_t seed = 7;
  for (;; ++seed) {
    RandomGenerator copy(seed);
    if (wheel._luckyDrawSettings[static_cast<std::size_t>(SectorOf(copy.Range(0, 100)))].RewardType !=
        LuckyDrawRewardType::ModelOrDimaond)
      break;
  }
  Random::InitState(seed);
  // A second generator with the same seed replays what the spin should draw: first the number,
  // then the extra turns, then the resting angle. Adding, dropping or reordering a draw in the
  // spin breaks this replay.
  RandomGenerator copy(seed);
  const int sector = SectorOf(copy.Range(0, 100));
  // The integer range leaves out its upper end, just as 0 to 100 yields 0 to 99, so 1 is added to
  // make the maximum possible. The value itself goes unused; the call is there to move the
  // generator on.
  const int turns = copy.Range(wheel.SlowDownTurnsMin, wheel.SlowDownTurnsMax + 1);
  const LuckyDrawSettings& s = wheel._luckyDrawSettings[static_cast<std::size_t>(sector)];
  const float rest = copy.Range(s.Angel1, s.Angel2);
  wheel.RandomStart();
  FinishSpin();
  // Equal states mean the spin used up just as much of the sequence as the replay did, which
  // comparing the angle alone would not show.
  EXPECT_EQ(Random::state(), copy.state()) << "exactly three draws, in that order";
  EXPECT_NEAR(wheel._point->transform().localEulerAngles().z, std::fmod(rest, 360.0f), 0.05f);
  (void)turns;
}

TEST_F(WheelTest, TheVideoSpinsCountDownToTheDailyLimitAndComeBackTheNextDay) {
  fakes.InstallOn(*gm);
  fakes.publisher->ready.insert("rotary_tpql");
  Store().SaveBool("FirstSpin", false);
  struct Case {
    int used;
    bool shown;
    const char* label;
  };
  // The label shows three minus the spins used: 0 used leaves 3 and 2 used leave 1. With all three
  // used the button is hidden, so there is no label to check.
  for (const Case& c : {Case{0, true, "<color=red>3</color>/3"}, Case{2, true, "<color=red>1</color>/3"},
                        Case{3, false, nullptr}}) {
    SCOPED_TRACE(c.used);
    Store().SaveInt("FreeSpinTimes", c.used);
    // The count was changed in the save behind the panel's back. Closing the panel first makes
    // OpenWheel show it anew from the saved value.
    gameui::Close(gm->objSpinPanel.get());
    TickSeconds(0.3f);
    OpenWheel();
    EXPECT_EQ(Wheel()._btnVideo->gameObject()->activeSelf(), c.shown);
    if (c.label) {
      EXPECT_EQ(Wheel()._txtFreeTimes->text(), c.label);
    }
  }
  // A video that fails spins nothing and uses nothing; one that succeeds uses a spin.
  Store().SaveInt("FreeSpinTimes", 2);
  gameui::Close(gm->objSpinPanel.get());
  TickSeconds(0.3f);
  OpenWheel();
  LuckyDraw& wheel = Wheel();
  Click(wheel._btnVideo->gameObject());
  ASSERT_EQ(fakes.ads->pending.size(), 1u);
  EXPECT_EQ(fakes.ads->positions.back(), "rotary_tpql");
  // The argument tells whether the video was watched to success. After a failure the button must
  // still work, as the second click shows.
  fakes.ads->pending.back()(false);
  EXPECT_FALSE(wheel.spinning());
  EXPECT_EQ(Store().LoadInt("FreeSpinTimes"), 2);
  Click(wheel._btnVideo->gameObject());
  // The click has queued a new request, so the newest entry is the one to answer.
  fakes.ads->pending.back()(true);
  EXPECT_TRUE(wheel.spinning());
  EXPECT_EQ(Store().LoadInt("FreeSpinTimes"), 2) << "used only together with its prize";
  FinishSpin();
  EXPECT_EQ(Store().LoadInt("FreeSpinTimes"), 3);
  EXPECT_FALSE(wheel._btnVideo->gameObject()->activeSelf()) << "the day's three are used";

  // The next day's load resets the count.
  Store().SaveDateTime("Date", DateTime::Now().AddHours(-30));
  // The saved date lies thirty hours back, which is an earlier calendar day at any time of day.
  // The count is reset while the scene loads, so the test has to load it again.
  Reload();
  // Reload has put in new fakes, whose list of ready videos no longer holds this one.
  fakes.publisher->ready.insert("rotary_tpql");
  EXPECT_EQ(Store().LoadInt("FreeSpinTimes"), 0);
  OpenWheel();
  EXPECT_TRUE(Wheel()._btnVideo->gameObject()->activeSelf());
  EXPECT_EQ(Wheel()._txtFreeTimes->text(), "<color=red>3</color>/3");
}

TEST_F(WheelTest, TheEpicSectorPaysALockedEpicConeOrGemsOnceAllAreOwned) {
  for (bool allOwned : {false, true}) {
    SCOPED_TRACE(allOwned ? "all owned" : "some locked");
    Store().SaveIntList("unlockedCones", Owned(allOwned));
    // A missing flag counts as a first spin, so the third sector is certain and no seed has to be
    // searched for.
    Store().Delete("FirstSpin");  // the first spin pays the epic sector
    Reload();
    OpenWheel();
    LuckyDraw& wheel = Wheel();
    const double gems = gm->gem;
    wheel.RandomStart();
    FinishSpin();
    // Read from the save and not from the scene, so the new cone must have been stored and not
    // just shown.
    const auto owned = Store().LoadIntList("unlockedCones").value_or(std::vector<std::int32_t>{});
    if (allOwned) {
      // The epic sector has an amount and a picture of its own for the case that no cone is left:
      // entry 5 of the amounts and entry 4 of the sprites.
      EXPECT_EQ(gm->gem, gems + wheel._rewardCount[5]);
      EXPECT_TRUE(wheel._rewardImage->gameObject()->activeSelf());
      EXPECT_EQ(wheel._rewardImage->sprite, wheel._rewardSprite[4]);
      EXPECT_EQ(wheel._rewardText->text(), "钻石 +" + std::to_string(wheel._rewardCount[5]));
      EXPECT_EQ(owned.size(), 10u);
    } else {
      EXPECT_EQ(gm->gem, gems);
      EXPECT_FALSE(wheel._rewardImage->gameObject()->activeSelf());
      EXPECT_EQ(wheel._objParent->transform().childCount(), 1);
      EXPECT_EQ(wheel._rewardText->text(), "");
      // Cone 0 plus the one just won. The new id is appended, so it is found at index 1 and must
      // lie within the epic page.
      ASSERT_EQ(owned.size(), 2u);
      EXPECT_GE(owned[1], shopManager::kFirstEpic);
      EXPECT_LT(owned[1], shopManager::kFirstEpic + shopManager::kConesPerPage);
      wheel.DestroyObj();
      Tick();
      EXPECT_EQ(wheel._objParent->transform().childCount(), 0);
    }
  }
}

TEST_F(WheelTest, TheHomeButtonBreathesWhileASpinIsAffordable) {
  struct Case {
    const char* name;
    double stars;
    int used;
    bool videoReady;
    bool available;
  };
  // A spin is within reach with at least three stars, or with a ready video while fewer than three
  // video spins are used. Two stars with 2 used pass because of the video; the same stars with 3
  // used fail although the video is ready.
  const Case cases[] = {
      {"exactly three stars", 3, 3, false, true},
      {"two stars, no video", 2, 0, false, false},
      {"two stars, a video spin left", 2, 2, true, true},
      {"two stars, the day's videos used", 2, 3, true, false},
  };
  fakes.InstallOn(*gm);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().SaveDouble("star", c.stars);
    Store().SaveInt("FreeSpinTimes", c.used);
    fakes.publisher->ready.clear();
    if (c.videoReady) fakes.publisher->ready.insert("rotary_tpql");
    auto* controls = dynamic_cast<WheelControls*>(MetaParts::Of(*gm).wheel.get());
    ASSERT_NE(controls, nullptr);
    // The scene isn't reloaded between these cases, so the running game's star count is set along
    // with the saved one.
    gm->star = c.stars;
    EXPECT_EQ(controls->SpinAvailable(), c.available);
  }
  // The breathing itself, from the level's start.
  for (double stars : {3.0, 2.0}) {
    SCOPED_TRACE(stars);
    Store().SaveDouble("star", stars);
    // Uses up the video spins, so the stars alone decide whether the button breathes.
    Store().SaveInt("FreeSpinTimes", 3);
    Reload();
    // The animation is started, or left out, when the level loads. Later changes in stars can end
    // it but don't start it.
    EXPECT_EQ(gm->sequence.IsPlaying(), stars >= 3);
    TickSeconds(0.5f);
    if (stars < 3) {
      EXPECT_EQ(gm->turnTableBtn->transform().localScale(), Vector3::one());
      // Killed for the rest of the level, even once a spin is affordable again.
      gm->addStar(1);
      EXPECT_FALSE(gm->sequence.IsActive());
    } else {
      EXPECT_NE(gm->turnTableBtn->transform().localScale(), Vector3::one()) << "it breathes";
      gm->addStar(-1);
      EXPECT_FALSE(gm->sequence.IsActive());
      // Ending the animation must also restore the button's size, or it would stay at whatever
      // scale the last frame gave it.
      EXPECT_EQ(gm->turnTableBtn->transform().localScale(), Vector3::one());
    }
  }
}

TEST_F(WheelTest, TheCountersComeOverThePanelAndTheMiniVideoBackWhenItCloses) {
  fakes.InstallOn(*gm);
  // The small video is hidden beforehand, so seeing it at the end shows that closing the wheel
  // brings it back.
  HideMiniVideoNow();
  OpenWheel();
  // While the panel is open the star counter is drawn at order 1; closing must restore its usual
  // order, which the last check reads from the game's look settings.
  EXPECT_EQ(gm->starCanvas->sortingOrder, 1);
  EXPECT_FALSE(gm->miniVideo->activeSelf());
  Click(&gm->objSpinPanel->transform().Find("card/close")->gameObject());
  TickSeconds(0.3f);
  EXPECT_FALSE(gm->objSpinPanel->activeSelf());
  EXPECT_TRUE(gm->miniVideo->activeSelf());
  EXPECT_EQ(gm->starCanvas->sortingOrder, look::kCounterCanvasOrder);
}

TEST_F(WheelTest, TheOddsPanelOpensFromItsButtonAndClosesAgain) {
  fakes.InstallOn(*gm);
  OpenWheel();
  LuckyDraw& wheel = Wheel();
  EXPECT_FALSE(wheel.panel_ratio->activeSelf());
  Click(&gm->objSpinPanel->transform().Find("card/content/btnRatio")->gameObject());
  Tick();
  ASSERT_TRUE(wheel.panel_ratio->activeSelf());
  TickSeconds(0.3f);
  Click(&wheel.panel_ratio->transform().Find("sheet/ok")->gameObject());
  Tick();
  EXPECT_FALSE(wheel.panel_ratio->activeSelf());
}

class PropTest : public WheelTest {
 protected:
  // The level and the cones are saved before the reload that reads them, while the video is marked
  // ready after it, because Reload replaces the fakes. That order works since the offer is decided
  // at the first pour and not at load.
  void AtLevel(int level, bool allEpicsOwned, bool ready) {
    Store().SaveInt("level", level);
    Store().SaveIntList("unlockedCones", Owned(allEpicsOwned));
    Reload();
    ASSERT_EQ(gm->level, level);
    if (ready) fakes.publisher->ready.insert("dj_tpql");
  }
  void FirstPour() {
    gm->startPouring(0);
    Tick();
  }
  bool Offered() { return gm->beforeGamePropPanel->activeSelf(); }
};

TEST_F(PropTest, TheOfferComesOnEveryFifthLevelWithItsVideoReadyAndAnEpicConeLocked) {
  struct Case {
    int level;
    bool allOwned, ready, offered;
  };
  // Level 10 and level 5 meet every condition. Each other row misses one: 11 is no multiple of
  // five, the next player owns all epic cones, and the last has no video ready.
  for (const Case& c : {Case{10, false, true, true}, Case{5, false, true, true}, Case{11, false, true, false},
                        Case{5, true, true, false}, Case{10, false, false, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.allOwned ? " all owned" : "") + (c.ready ? "" : " no video"));
    AtLevel(c.level, c.allOwned, c.ready);
    FirstPour();
    EXPECT_EQ(Offered(), c.offered);
    EXPECT_EQ(Time::timeScale(), c.offered ? 0.0f : 1.0f);
    // The offer holds back the very pour that triggered it, so exactly one of the two may happen.
    EXPECT_EQ(gm->dispenerScript->IsPouring(), !c.offered);
    if (c.offered) {
      EXPECT_GE(gm->propConeId, shopManager::kFirstEpic);
      EXPECT_LT(gm->propConeId, shopManager::kFirstEpic + shopManager::kConesPerPage);
      EXPECT_EQ(gm->propContain->transform().childCount(), 1);
    }
    // Lifts the pause an offer has left, so the next row starts with time running.
    Time::SetTimeScale(1);
  }
}

TEST_F(PropTest, TheOfferOpensAndClosesWhileTheGameStandsStill) {
  AtLevel(10, false, true);
  FirstPour();
  ASSERT_TRUE(Offered());
  Transform& card = gm->beforeGamePropPanel->transform().Find("card")->gameObject().transform();
  // The time scale is 0 here, so the card reaches full size only if its animation runs on unscaled
  // time.
  TickSeconds(0.4f);
  EXPECT_NEAR(card.localScale().x, 1.0f, 1e-3f) << "the pop ran at time scale 0";
  // A failed video keeps the offer and the pause.
  Click(&gm->beforeGamePropPanel->transform().Find("card/content/useProp")->gameObject());
  ASSERT_EQ(fakes.ads->pending.size(), 1u);
  EXPECT_EQ(fakes.ads->positions.back(), "dj_tpql");
  fakes.ads->pending.back()(false);
  Tick();
  EXPECT_TRUE(Offered());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const int equipped = gm->coneID;
  Click(&gm->beforeGamePropPanel->transform().Find("card/content/skipProp")->gameObject());
  // The game resumes with the click itself, while the panel takes a little longer to fade out.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  TickSeconds(0.3f);
  EXPECT_FALSE(Offered()) << "the fade ran out";
  // Skipping must put the player's own cone back and hide the one on offer.
  EXPECT_TRUE(gm->cones[static_cast<std::size_t>(equipped)]->activeSelf());
  EXPECT_FALSE(gm->cones[static_cast<std::size_t>(gm->propConeId)]->activeSelf());
}

TEST_F(PropTest, TheLentConeIsShownForThisLevelOnlyAndNothingIsSaved) {
  AtLevel(10, false, true);
  // Taken before the offer, to show later that borrowing a cone has not unlocked it in the save.
  const auto before = Store().LoadIntList("unlockedCones");
  FirstPour();
  ASSERT_TRUE(Offered());
  const int equipped = gm->coneID;
  const int lent = gm->propConeId;
  Click(&gm->beforeGamePropPanel->transform().Find("card/content/useProp")->gameObject());
  fakes.ads->pending.back()(true);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  TickSeconds(0.3f);
  EXPECT_FALSE(Offered());
  // The loan changes only which cone model is visible. The equipped id stays as it was, which is
  // why a reload brings the player's own cone back.
  EXPECT_EQ(gm->coneID, equipped);
  EXPECT_TRUE(gm->cones[static_cast<std::size_t>(lent)]->activeSelf());
  EXPECT_FALSE(gm->cones[static_cast<std::size_t>(equipped)]->activeSelf());
  EXPECT_EQ(Store().LoadIntList("unlockedCones"), before);
  Reload();
  EXPECT_TRUE(gm->cones[static_cast<std::size_t>(equipped)]->activeSelf());
  EXPECT_FALSE(gm->cones[static_cast<std::size_t>(lent)]->activeSelf());
}

// A kill at any moment of a spin, paid with stars or with a video: before the prize is
// saved the spin is not spent (its stars or its video spin, the first spin's flag); once
// it is, the cost is saved with it. Never the cost without the prize.
TEST_F(WheelTest, AKillBeforeThePrizeIsSavedLeavesTheSpinUnspent) {
  for (const bool video : {false, true}) {
    SCOPED_TRACE(video ? "video spin" : "star spin");
    Store().SaveIntList("unlockedCones", Owned(true));  // every prize is gems
    Store().SaveBool("FirstSpin", true);
    Store().SaveDouble("star", 3);
    // A starting amount other than 0 lets the checks tell the untouched save from one whose gem
    // value is absent, which reads as -1.
    Store().SaveDouble("gem", 7);
    Store().SaveInt("FreeSpinTimes", 1);
    Reload();
    fakes.publisher->ready.insert("rotary_tpql");
    OpenWheel();
    LuckyDraw& wheel = Wheel();
    // Created before the payment, so the images cover the spin from its start.
    CrashImages images(data.str());
    if (video) {
      Click(wheel._btnVideo->gameObject());
      ASSERT_EQ(fakes.ads->pending.size(), 1u);
      fakes.ads->pending.back()(true);
    } else {
      Click(wheel._btnStar->gameObject());
      // The running game shows the stars as gone although the save must still hold 3. The two
      // differ on purpose until the prize is stored.
      EXPECT_EQ(gm->star, 0) << "shown as spent at once";
    }
    ASSERT_TRUE(wheel.spinning());
    while (wheel.spinning()) {
      images.Take();
      TickSeconds(0.5f);
    }
    // One more frame with images still being taken, so the save that holds the prize is among
    // them.
    Tick();
    images.Stop();
    const double prize = gm->gem - 7;
    // The prize has to be above 0, or the gem count could not tell the state before the payment
    // from the one after it.
    ASSERT_GT(prize, 0);
    int unspent = 0, paid = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
      SaveStore s(images.dir(i));
      const double star = s.LoadDouble("star").value_or(-1), gem = s.LoadDouble("gem").value_or(-1);
      const int spins = s.LoadInt("FreeSpinTimes").value_or(-1);
      const bool first = s.LoadBool("FirstSpin").value_or(false);
      // Each image must match one of two full states. For a star spin that wins 50 gems these are
      // 3 stars, 7 gems, 1 video spin and the flag set, or 0 stars, 57 gems, 1 video spin and the
      // flag cleared. A paid video spin keeps the 3 stars and counts 2 video spins. Any mixture,
      // such as stars gone without the gems, matches neither and fails.
      const bool before = star == 3 && gem == 7 && spins == 1 && first;
      const bool after = gem == 7 + prize && !first && star == (video ? 3 : 0) && spins == (video ? 2 : 1);
      EXPECT_TRUE(before || after) << "image " << i << ": star " << star << ", gem " << gem << ", video spins "
                                   << spins << ", first spin " << first;
      unspent += before ? 1 : 0;
      paid += after ? 1 : 0;
    }
    // Guards the test itself: without images from both sides of the payment, the loop could pass
    // having checked only one state.
    EXPECT_GT(unspent, 3) << "images taken while the pointer turned";
    EXPECT_GT(paid, 0) << "the payment reached the disk";
  }
}

}  // namespace
}  // namespace ss::test
