// The level's end: completion, the match panel's count-ups and stars, the reward choice,
// the payout and the reload; restarting and going home.
#include <set>

#include "FlowFixture.h"
#include "flow/calcUtils.h"
#include "platform/log/Log.h"
#include "support/CrashImages.h"

namespace ss::test {
namespace {

// Drives a level from its completion to the reload. Most tests skip the pour: they set the match
// percentage by hand, complete the level and wait for the panel, so that the timings start from a
// known moment.
class LevelEnd : public FlowFixture {
 protected:
  // Saves first, since the controller takes its level from the store as it starts.
  void StartLevel(int level) {
    Store().SaveInt("level", level);
    Start();
  }
  // Completes the level at `percentage` and runs until the match panel is up; the time
  // it opened.
  double OpenMatchPanel(float percentage) {
    // Stands for the score of a pour and must be set before the completion, which leads to the
    // rewards computed from it.
    gm->percentage = percentage;
    CompleteLevel();
    while (!Active(gm->matchPanel)) engine.tick(kFrame);
    // Exact to within one frame, as the panel is looked for after each tick; the tolerances in the
    // tests allow for it.
    return Time::time();
  }
  GameObject* TripleButton() { return &gm->matchPanel->transform().Find("btnContainer/tripleBtn")->gameObject(); }
  // Child 1 is the lit part, child 0 the empty one behind it.
  bool MatchStarLit(std::size_t i) { return ChildOf(gm->matchStars[i].get(), 1)->activeSelf(); }
};

TEST_F(LevelEnd, CompletionEndsThePourShowsItsEffectAndOpensThePanelASecondLater) {
  feedback->on = true;
  StartLevel(2);
  // A real pour sets gameStarted, so the check after completion sees it fall back to false.
  gm->startPouring(0);
  Frames(2);
  ASSERT_TRUE(gm->gameStarted);
  calls.Clear();
  CompleteLevel();
  // No frame runs between CompleteLevel and the next few checks. They hold only if the coroutine
  // does its first part at once, before its first wait.
  const double completed = Time::time();
  EXPECT_EQ(calls.Count("levelEnd", "2"), 1);
  EXPECT_EQ(calls.Count("haptic", "success"), 1);
  EXPECT_FALSE(gm->gameStarted);
  EXPECT_TRUE(Active(gm->levelCompletedFx));
  EXPECT_FALSE(Active(gm->restartBtn));
  // The progress bar runs up to full in a quarter second, at an even pace.
  const float from = gm->levelProgressBar->fillAmount();
  // Half of the quarter second, so an even pace has covered half of what was left: from 0 it
  // stands at 0.5, from 0.2 at 0.6.
  RunFor(0.125);
  EXPECT_NEAR(gm->levelProgressBar->fillAmount(), from + (1 - from) / 2, 0.05f);
  // Now 0.275 s after completion, just past the bar's end and still well before the panel opens.
  RunFor(0.15);
  EXPECT_EQ(gm->levelProgressBar->fillAmount(), 1.0f);
  EXPECT_FALSE(Active(gm->matchPanel));
  while (!Active(gm->matchPanel)) engine.tick(kFrame);
  // One and a half frames, 0.025 s, allow for the wait ending between two ticks.
  EXPECT_NEAR(Time::time() - completed, 1.0, 1.5 * kFrame);
  const PortCall* nativeAd = calls.First("openAd", "load_msg");
  ASSERT_TRUE(nativeAd);
  EXPECT_NEAR(nativeAd->time - completed, 1.0, 1.5 * kFrame);
  EXPECT_EQ(publisher->lastRect.get(), gm->nativeRect.get()) << "the native block goes into its rectangle";
  EXPECT_FALSE(Active(gm->gamePanel));
  EXPECT_FALSE(Active(gm->mysteryBoxPanel));
  EXPECT_FALSE(dispenser->creamTap->activeSelf());
}

// The percentage set before completion, the final text of the label, and how many stars have to be
// lit for it.
struct PanelCase {
  float percentage;
  const char* matchText;
  int starsLit;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.percentage << " %"; }

class LevelEndPanel : public LevelEnd, public ::testing::WithParamInterface<PanelCase> {};

// The bar and the percentage count up together after 0.2 s over percentage × 0.02 s, the
// rewards after 0.2 s over 0.5 s, each label written at every step; the stars of the met
// thresholds come 0.65 s apart, and one more star is earned at the end in any case.
TEST_P(LevelEndPanel, CountsUpAndLightsTheMetStarsOnTheirBeat) {
  const PanelCase& c = GetParam();
  StartLevel(2);
  const double opened = OpenMatchPanel(c.percentage);
  // Sets keep the different texts seen, so their size tells a label that counts up from one that
  // jumps to its final value.
  std::set<std::string> collectTexts, matchTexts;
  // The value -1 marks a star that was not seen lit; the checks for dark stars rely on it.
  std::vector<double> litAt(3, -1);
  double starAddedAt = -1;
  // Outlasts every event of the panel: the last star comes at 1.95 s, and the longest bar ends at
  // 0.2 + 100 × 0.02 = 2.2 s.
  while (Time::time() - opened < 3.0) {
    engine.tick(kFrame);
    collectTexts.insert(gm->collectLabel->text());
    matchTexts.insert(gm->matchLabel->text());
    for (std::size_t i = 0; i < 3; ++i)
      if (litAt[i] < 0 && MatchStarLit(i)) litAt[i] = Time::time() - opened;
    // The store starts without stars, so the text "1" can come only from the star earned here.
    if (starAddedAt < 0 && gm->starLabel->text() == "1") starAddedAt = Time::time() - opened;
  }
  EXPECT_EQ(gm->matchLabel->text(), c.matchText);
  // Two coins per point, six when tripled: 50 % gives "+100" and "+300". At 24.9 % the reward of
  // 49.8 is cut to "+49", while the percentage label rounds to "25%".
  EXPECT_EQ(gm->collectLabel->text(), "+" + calcUtils::FormatNumber(c.percentage * 2.0f));
  EXPECT_EQ(gm->tripleCollectLabel->text(), "+" + calcUtils::FormatNumber(c.percentage * 6.0f));
  EXPECT_NEAR(gm->matchProgressBar->fillAmount(), c.percentage / 100.0f, 1e-5f);
  EXPECT_GT(collectTexts.size(), 10u) << "the reward label follows the count-up";
  // Checked for the longer count-ups only; at 80 % the label has 1.6 s to run through its values.
  if (c.percentage > 50) {
    EXPECT_GT(matchTexts.size(), 10u) << "the percentage label follows the count-up";
  }
  for (int i = 0; i < 3; ++i) {
    if (i < c.starsLit) {
      EXPECT_NEAR(litAt[static_cast<std::size_t>(i)], 0.65 * (i + 1), 2.5 * kFrame) << "star " << i;
    } else {
      EXPECT_LT(litAt[static_cast<std::size_t>(i)], 0) << "star " << i << " stays dark";
    }
  }
  // The earned star comes together with the last lit one: 1.95 s for three stars, 1.3 s for two,
  // and practically at once when none is lit. A star never added leaves -1 and fails here.
  EXPECT_NEAR(starAddedAt, 0.65 * c.starsLit, 2.5 * kFrame);
  EXPECT_EQ(gm->star, 1);
  EXPECT_EQ(Store().LoadDouble("star"), 1.0);
}

// The rows bracket the thresholds: 24.9 lies below the first, 50 meets two of them, and 80 already
// meets all three.
INSTANTIATE_TEST_SUITE_P(Table, LevelEndPanel,
                         ::testing::Values(PanelCase{100, "100%", 3}, PanelCase{80, "80%", 3}, PanelCase{50, "50%", 2},
                                           PanelCase{24.9f, "25%", 0}));

TEST_F(LevelEnd, BarFillsOverTwoSecondsAtFullMatch) {
  StartLevel(2);
  const double opened = OpenMatchPanel(100);
  RunFor(0.2);
  EXPECT_LT(gm->matchProgressBar->fillAmount(), 0.05f) << "nothing moves in the first 0.2 s";
  // Now halfway through the 2 s run. Out-quad gives 1 - 0.5 × 0.5 = 0.75 there, in the middle of
  // the two bounds, while an even pace would give 0.5 and fail.
  RunFor(1.0);
  EXPECT_GT(gm->matchProgressBar->fillAmount(), 0.6f) << "out-quad: well past half at half time";
  EXPECT_LT(gm->matchProgressBar->fillAmount(), 0.9f);
  while (gm->matchProgressBar->fillAmount() < 1.0f) engine.tick(kFrame);
  EXPECT_NEAR(Time::time() - opened, 2.2, 2.5 * kFrame);
}

TEST_F(LevelEnd, ChineseLabelsHaveNoMatchPrefixOthersDo) {
  StartLevel(2);
  // Set after the start and before the panel opens. The other tests leave it alone and expect the
  // bare percentage, so they cover the Chinese text.
  gm->isChinese = false;
  OpenMatchPanel(42);
  // At 42 % the count-up ends after 0.2 + 0.84 s, so the label shows its final text.
  RunFor(2);
  EXPECT_EQ(gm->matchLabel->text(), "Match 42%");
}

struct TripleCase {
  int level;
  bool adReady;
  bool hintShown;
};
void PrintTo(const TripleCase& c, std::ostream* os) {
  *os << "level " << c.level << (c.adReady ? ", ad ready" : ", no ad");
}

class LevelEndTriple : public LevelEnd, public ::testing::WithParamInterface<TripleCase> {};

// The ad is made ready before the scene starts. The table shows that the hint needs both level 1
// and a ready ad, whereas the button needs the ad alone.
TEST_P(LevelEndTriple, TripleButtonAndItsHintNeedTheRewardedAd) {
  if (GetParam().adReady) publisher->ready.insert("gold_tpql");
  StartLevel(GetParam().level);
  OpenMatchPanel(60);
  EXPECT_EQ(TripleButton()->activeSelf(), GetParam().adReady);
  EXPECT_EQ(Active(gm->tutorial[2]), GetParam().hintShown);
  gm->goToNxtLvl();
  EXPECT_FALSE(Active(gm->tutorial[2])) << "the hint goes with the panel";
}

INSTANTIATE_TEST_SUITE_P(Table, LevelEndTriple,
                         ::testing::Values(TripleCase{1, true, true}, TripleCase{1, false, false},
                                           TripleCase{2, true, false}));

struct ChannelCase {
  const char* channel;
  bool oppo;
};
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.channel; }

class LevelEndChannel : public LevelEnd, public ::testing::WithParamInterface<ChannelCase> {};

// The channel is set before the start. "game_in" opens with the panel on "oppo" alone, the other
// two positions everywhere but there, and the paced request goes out on every channel.
TEST_P(LevelEndChannel, InterstitialsFollowTheOppoRules) {
  publisher->channel = GetParam().channel;
  StartLevel(2);
  OpenMatchPanel(60);
  EXPECT_EQ(calls.Count("openAd", "game_in"), GetParam().oppo ? 1 : 0);
  gm->goToNxtLvl();
  EXPECT_EQ(calls.Count("openAd", "level_win"), GetParam().oppo ? 0 : 1);
  EXPECT_EQ(calls.Count("pacedInterstitial"), 1);
  // The choice above has already begun the payout, so the restart is tried on a newly loaded
  // scene.
  Start();
  gm->restartGame();
  EXPECT_EQ(calls.Count("openAd", "restart_game"), GetParam().oppo ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelEndChannel,
                         ::testing::Values(ChannelCase{"oppo", true}, ChannelCase{"vivo", false},
                                           ChannelCase{"local", false}, ChannelCase{"opposd", false}));

// The three times are seconds from the reward choice: money added, level stored, scene loaded
// again.
struct FinishCase {
  bool triple;
  const char* parameter;
  double payAt, storeAt, reloadAt;
  double paid;  // at 50 %
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << (c.triple ? "triple" : "single"); }

class LevelEndFinish : public LevelEnd, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(LevelEndFinish, PaysStoresAndReloadsOnTime) {
  const FinishCase& c = GetParam();
  feedback->on = true;
  StartLevel(2);
  OpenMatchPanel(50);
  RunFor(2.5);  // the count-ups and stars are over
  // Drops the calls up to the panel, so the haptic and ad counts below belong to the finish alone.
  calls.Clear();
  const double chosen = Time::time();
  if (c.triple)
    gm->goToNxtLvlWithTribleReward();
  else
    gm->goToNxtLvl();
  EXPECT_EQ(gm->tripleMoney, c.triple);
  // At once, in the frame of the choice.
  EXPECT_FALSE(Active(gm->matchPanel));
  EXPECT_TRUE(Active(gm->gamePanel));
  EXPECT_FALSE(gm->targetImg->gameObject()->parentObject()->activeSelf());
  EXPECT_FALSE(dispenser->tapBtns[0]->parentObject()->parentObject()->activeSelf());
  // The first customer on show (customer 0 is hidden) reaches for the cone.
  EXPECT_TRUE(ChildOf(gm->customers.get(), 1)->GetComponent<Animator>()->GetBool(c.parameter));
  EXPECT_FALSE(ChildOf(gm->customers.get(), 0)->GetComponent<Animator>()->GetBool(c.parameter));

  double paidAt = -1;
  std::optional<double> reload;
  // Read before the first tick, so the loop can show that the stored level has not moved when the
  // money appears.
  const double stored = Store().LoadInt("level").value_or(0);
  // The 8 s limit lies well past the later reload at 5.75 s, so a finish that stalls ends the loop
  // and fails the assertion on reload.
  while (!reload && Time::time() - chosen < 8) {
    const int loads = engine.scenesLoaded();
    engine.tick(kFrame);
    // The controller started with no money, so the first positive amount marks the payout. The two
    // effects are checked in that same frame.
    if (paidAt < 0 && gm->money > 0) {
      paidAt = Time::time() - chosen;
      EXPECT_TRUE(Active(gm->moneyFxs[0]));
      EXPECT_EQ(Active(gm->moneyFxs[1]), c.triple);
      EXPECT_EQ(Store().LoadInt("level"), stored) << "not advanced before the payout's wait";
    }
    if (engine.scenesLoaded() > loads) reload = Time::time() - chosen;
  }
  EXPECT_NEAR(paidAt, c.payAt, 3 * kFrame);
  EXPECT_NEAR(calls.First("closeAd", "load_msg")->time - chosen, c.payAt, 3 * kFrame);
  EXPECT_NEAR(calls.First("saveAllSkinData")->time - chosen, c.payAt, 3 * kFrame);
  const PortCall* status = calls.First("levelStatus");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->arg, "2=1");
  EXPECT_NEAR(status->time - chosen, c.storeAt, 4 * kFrame);
  EXPECT_EQ(calls.Count("reportLevel", "L_2|"), 1);
  EXPECT_EQ(calls.Count("haptic", "medium"), 2) << "one for the money, one before storing the level";
  ASSERT_TRUE(reload);
  // The tolerances grow from three to five frames because each wait in the chain can end up to a
  // frame late.
  EXPECT_NEAR(*reload, c.reloadAt, 5 * kFrame);
  EXPECT_EQ(Store().LoadInt("level"), 3);
  EXPECT_NEAR(Store().LoadDouble("money").value_or(-1), c.paid, 1e-3);
  EXPECT_EQ(calls.Count("openAdWhenReady", "mini_video"), 1) << "asked for again as the next level loads";

  // The next level starts from the store.
  engine.tick(kFrame);
  // The first request came from the finish, the second comes from the new controller's start
  // frame. From here on gm is that new controller.
  EXPECT_EQ(calls.Count("openAdWhenReady", "mini_video"), 2);
  EXPECT_EQ(gm->level, 3);
  EXPECT_NEAR(gm->money, c.paid, 1e-3);
}

// Both rows keep the same rhythm after the payout, 2 s until the level is stored and 0.5 s more
// until the reload; tripling only starts it 0.55 s later. At 50 % the sums are 50 × 2 = 100 and 50
// × 6 = 300.
INSTANTIATE_TEST_SUITE_P(Table, LevelEndFinish,
                         ::testing::Values(FinishCase{false, "pickup", 2.7, 4.7, 5.2, 100},
                                           FinishCase{true, "pickupwow", 3.25, 5.25, 5.75, 300}));

// 24.9 × 2 = 49.8 is paid in full, although the label cuts it to a whole number and no star is
// lit.
TEST_F(LevelEnd, LowMatchStillPaysTwicePerPoint) {
  StartLevel(2);
  OpenMatchPanel(24.9f);
  gm->goToNxtLvl();
  RunFor(3);
  EXPECT_NEAR(gm->money, 49.8, 1e-4);
}

// The first choice decides. The later ones must neither switch to the triple reward nor open a
// second interstitial.
TEST_F(LevelEnd, SecondRewardChoicePaysNothingMore) {
  StartLevel(2);
  OpenMatchPanel(50);
  gm->goToNxtLvl();
  gm->goToNxtLvlWithTribleReward();  // a late ad callback
  gm->goToNxtLvl();
  EXPECT_FALSE(gm->tripleMoney);
  // Past the payout at 2.7 s but short of the reload at 5.2 s, so gm is still the controller that
  // was asked three times.
  RunFor(5);
  EXPECT_EQ(gm->money, 100);
  EXPECT_EQ(calls.Count("openAd", "level_win"), 1);
}

TEST_F(LevelEnd, RestartKeepsTheLevelAndItsDraws) {
  // Beyond the five designed levels, so the flavours are drawn and there is a draw to keep.
  StartLevel(9);
  const int levelId = gm->levelId;
  const std::vector<int> flavours = gm->proceduralFlavors;
  gm->startPouring(0);
  // Half a second of pouring gives the restart something to discard; the last check expects the
  // amounts back at 0.
  Frames(30);
  calls.Clear();
  LogCapture log;
  gm->restartGame();
  for (int step = 0; step <= 7; ++step)
    EXPECT_TRUE(log.Contains("restartGame=>>" + std::to_string(step), LogLevel::Error)) << step;
  EXPECT_EQ(calls.Count("closeAd", "load_msg"), 1);
  EXPECT_EQ(calls.Count("openAdWhenReady", "mini_video"), 1);
  EXPECT_TRUE(Active(gm->miniVideo));
  const int loads = engine.scenesLoaded();
  // restartGame only asks for the load. The scene is replaced during the next frame, and the frame
  // after that runs the new controller's start.
  Frames(1);
  EXPECT_EQ(engine.scenesLoaded(), loads + 1);
  Frames(1);
  EXPECT_EQ(gm->level, 9);
  EXPECT_EQ(Store().LoadInt("level"), 9);
  EXPECT_EQ(gm->levelId, levelId);
  EXPECT_EQ(gm->proceduralFlavors, flavours);
  EXPECT_EQ(gm->curTargets, (std::vector<int>{0, 0, 0}));
}

TEST_F(LevelEnd, RestartWithoutThePublisherOpensNoAdViews) {
  // Set before the start, so the scene never sees a publisher. The restart still shows the mini
  // video's object but asks for no view.
  publisher->present = false;
  StartLevel(2);
  calls.Clear();
  gm->restartGame();
  EXPECT_EQ(calls.Count("closeAd"), 0);
  EXPECT_EQ(calls.Count("openAdWhenReady"), 0);
  EXPECT_TRUE(Active(gm->miniVideo));
}

TEST_F(LevelEnd, GoingHomeShowsTheEquippedConeAndPhotographsItAgain) {
  feedback->on = true;
  StartLevel(2);
  // A reference that reads as false once its object is destroyed, which is how the check below can
  // tell that the old copy is gone.
  Ref<GameObject> oldCopy = gm->_objShowPrefab;
  SpritePtr oldPicture = gm->targetImg->sprite;
  // Written to the store and not to the controller, so goHome has to read it again to find cone 3.
  Store().SaveInt("equippedCone", 3);
  calls.Clear();
  gm->goHome();
  EXPECT_EQ(calls.Count("haptic", "medium"), 1);
  EXPECT_FALSE(Active(gm->cones[0]));
  EXPECT_TRUE(Active(gm->cones[3]));
  EXPECT_EQ(gm->coneID, 3);
  EXPECT_EQ(gm->equippedCone, 3);
  EXPECT_FALSE(oldCopy) << "the old copy is gone at once";
  ASSERT_TRUE(gm->_objShowPrefab);
  EXPECT_EQ(gm->_objShowPrefab->name(), "conePrefab3");
  // Cone 3 stands at x = 0.5 × 3 = 1.5 and its copy 200 units to the left of it, at -198.5.
  EXPECT_NEAR(gm->_objShowPrefab->transform().position().x, 1.5f - 200.0f, 1e-4f);
  ASSERT_TRUE(gm->targetImg->sprite && gm->matchTargetImg->sprite);
  EXPECT_NE(gm->targetImg->sprite, oldPicture);
  // The two images must not share a texture, or drawing one picture would change the other.
  EXPECT_NE(gm->targetImg->sprite->texture(), gm->matchTargetImg->sprite->texture());
  EXPECT_EQ(calls.Count("openAdWhenReady", "mini_video"), 1);
  EXPECT_TRUE(Active(gm->miniVideo));
}

// The whole level: the machine ends the pour after the shape's revolutions and the
// collected reward carries into the next level.
TEST_F(LevelEnd, PouredLevelCompletesByItselfAndTheNextOneLoads) {
  StartLevel(1);  // one scored tap, 100 to pour; three revolutions at 180° a second
  gm->startPouring(0);
  while (!machine->iceCreamCompleted && Time::time() < 10) engine.tick(kFrame);
  ASSERT_TRUE(machine->iceCreamCompleted);
  // Three revolutions of 360° at 180° a second take 6 s. The loop's limit of 10 s keeps a pour
  // that never completes from hanging the test.
  EXPECT_NEAR(Time::time(), 6.0, 0.1);
  EXPECT_FALSE(gm->gameStarted);
  EXPECT_EQ(gm->percentage, 100);
  // The button is let go only after the machine has ended the pour, and this late release must not
  // disturb the level's end.
  gm->stopPouring(0);
  RunFor(1.1);
  ASSERT_TRUE(Active(gm->matchPanel));
  RunFor(2.5);
  EXPECT_EQ(gm->collectLabel->text(), "+200");
  EXPECT_EQ(gm->tripleCollectLabel->text(), "+600");
  gm->goToNxtLvl();
  // The single reward reloads about 5.2 s after the choice, so 6 s leave room for it.
  ASSERT_TRUE(RunUntilReload(6));
  Frames(1);
  EXPECT_EQ(gm->level, 2);
  EXPECT_EQ(gm->money, 200);
  EXPECT_EQ(gm->star, 1);
  EXPECT_EQ(gm->moneyLabel->text(), "200");
}

// A kill at any moment of the level's end, from the reward choice to the reload, leaves
// the level unplayed and unpaid or played and paid: never the payout without the next
// level (which would pay the level again when replayed) nor the next level without it.
TEST_F(LevelEnd, AKillAtAnyMomentOfTheFinishLeavesTheLevelAndItsPayoutTogether) {
  // Saved before the start so that the controller loads it. A starting sum other than 0 tells
  // "unpaid" (10) from "nothing stored", and 50 % adds 100 to make 110.
  Store().SaveDouble("money", 10);
  StartLevel(4);
  OpenMatchPanel(50);
  RunFor(2.5);
  CrashImages images(data.str());
  gm->goToNxtLvl();
  const int loads = engine.scenesLoaded();
  while (engine.scenesLoaded() == loads) {
    // The first image is taken right at the choice, before any frame. Going on every quarter
    // second covers the 4.7 s up to the storing and the half second from there to the reload.
    images.Take();
    RunFor(0.25);
  }
  images.Stop();
  // The live store has to have moved on, otherwise the images could not show both sides.
  ASSERT_EQ(Store().LoadInt("level"), 5);
  int played = 0, unplayed = 0;
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Opens the copied folder as a store of its own, the way a new launch would find it, without
    // touching the default store.
    SaveStore s(images.dir(i));
    const int level = s.LoadInt("level").value_or(-1);
    // A missing value reads as -1, which fits neither accepted pair, so an image that lost the
    // money or the level fails too.
    const double money = s.LoadDouble("money").value_or(-1);
    EXPECT_TRUE((level == 4 && money == 10) || (level == 5 && money == 110))
        << "image " << i << ": level " << level << ", money " << money;
    played += level == 5 ? 1 : 0;
    unplayed += level == 4 ? 1 : 0;
  }
  // Both outcomes must occur. Without these counts the test would also pass if every image fell on
  // the same side of the storing.
  EXPECT_GT(unplayed, 8) << "images from the choice to the payout";
  EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace ss::test
