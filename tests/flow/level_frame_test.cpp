// The controller's frame: the back key, the start at the first pour, the progress bar,
// the match percentage and the in-game stars; the pour controls' sound and haptics.
#include "FlowFixture.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/OpacityGroup.h"

namespace ss::test {
namespace {

// Drives a loaded level through pouring frames and key presses and checks how the controller
// answers. A test seeds the save store, starts the game, calls the pour methods or pushes input,
// advances some frames, then reads the controller's fields and the recorded calls. Several tests
// write curTargets by hand while a pour runs, so the match is an exact number rather than whatever
// the dispenser let out.
class LevelFrame : public FlowFixture {
 protected:
  void StartLevel(int level) {
    Store().SaveInt("level", level);
    Start();
  }
  // Child 0 of a star shows that it is lit and child 1 is its effect; activeSelf reads each
  // child's own switch.
  bool Lit(int star) const { return ChildOf(gm->stars[static_cast<std::size_t>(star)].get(), 0)->activeSelf(); }
  bool Effect(int star) const { return ChildOf(gm->stars[static_cast<std::size_t>(star)].get(), 1)->activeSelf(); }
  InputModule& input() { return engine.module<InputModule>(); }
};

TEST_F(LevelFrame, NothingIsScoredBetweenPours) {
  StartLevel(2);
  // Two full targets would score 100 %, so the zeros below show that scoring waits for a pour.
  gm->curTargets = {100, 100, 0};
  Frames(5);
  EXPECT_FALSE(gm->gameStarted);
  EXPECT_EQ(gm->percentage, 0);
  EXPECT_EQ(gm->levelProgressBar->fillAmount(), 0);
  EXPECT_EQ(calls.Count("levelStart"), 0);
}

TEST_F(LevelFrame, FirstPouringFrameStartsTheLevel) {
  StartLevel(1);
  ASSERT_TRUE(Active(gm->tutorial[0]));
  // Drops the calls made while loading, so the counts and positions below belong to the pour
  // alone.
  calls.Clear();
  gm->startPouring(0);
  Frames(1);
  EXPECT_TRUE(gm->gameStarted);
  EXPECT_EQ(calls.Count("closeAd", "mini_video"), 1);
  EXPECT_FALSE(Active(gm->miniVideo));
  EXPECT_EQ(calls.Count("levelStart", "1"), 1);
  EXPECT_TRUE(Active(gm->restartBtn));
  EXPECT_EQ(calls.Count("startRecord"), 1);
  EXPECT_FALSE(Active(gm->menuPanel));
  EXPECT_EQ(calls.Count("propPanel"), 1);
  EXPECT_LT(calls.IndexOf("closeAd", "mini_video"), calls.IndexOf("levelStart"));
  EXPECT_LT(calls.IndexOf("startRecord"), calls.IndexOf("propPanel"));
  // The level-1 hint fades out over half a second.
  auto* group = gm->tutorial[0]->GetComponent<OpacityGroup>();
  ASSERT_TRUE(group);
  RunFor(0.25);
  // About half of the fade has passed; the wide bounds leave room for frame steps.
  EXPECT_GT(group->alpha, 0.05f);
  EXPECT_LT(group->alpha, 0.95f);
  RunFor(0.3);
  EXPECT_EQ(group->alpha, 0.0f);
  // Later pours start nothing again.
  gm->stopPouring(0);
  gm->startPouring(1);
  Frames(3);
  EXPECT_EQ(calls.Count("levelStart"), 1);
  EXPECT_EQ(calls.Count("propPanel"), 1);
}

TEST_F(LevelFrame, LevelElevenFadesItsOwnHint) {
  testLevel = 11;
  Start();
  gm->startPouring(0);
  Frames(1);
  RunFor(0.6);
  auto* group = gm->tutorial[1]->GetComponent<OpacityGroup>();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->alpha, 0.0f);
}

// 150 of a target of 100 counts as the whole target, 50 of 100 as half: 75 %. The
// third tap has no target and pours all along without counting.
TEST_F(LevelFrame, PercentageCapsEachTargetAndLightsOneStarPerFrame) {
  StartLevel(2);  // targets 100, 100, 0
  // Tap 2 has the target 0, so it keeps the pouring frames coming and raises curXp while the
  // percentage stays at 0.
  gm->startPouring(2);
  Frames(3);
  ASSERT_GT(gm->curXp, 0);
  EXPECT_FLOAT_EQ(gm->levelProgressBar->fillAmount(), static_cast<float>(gm->curXp) / 200.0f);
  EXPECT_EQ(gm->percentage, 0);
  gm->curTargets[0] = 150;
  gm->curTargets[1] = 50;
  // One frame scores (100 + 50) / 200 = 75 %; the surplus 50 of tap 0 must not make up for what
  // tap 1 lacks.
  Frames(1);
  EXPECT_FLOAT_EQ(gm->percentage, 75.0f);
  EXPECT_GT(gm->curTargets[2], 0) << "the unscored tap poured";
  EXPECT_EQ(gm->curXp, 200 + gm->curTargets[2]);
  EXPECT_EQ(gm->levelProgressBar->fillAmount(), 1.0f) << "past the sum of the targets the bar is full";
  EXPECT_TRUE(Lit(0) && Effect(0));
  EXPECT_FALSE(Lit(1) || Effect(1));
  // 75 % is enough for all three stars, yet each needs a frame of its own, hence the single steps.
  Frames(1);
  EXPECT_TRUE(Lit(1) && Effect(1));
  EXPECT_FALSE(Lit(2));
  Frames(1);
  EXPECT_TRUE(Lit(2) && Effect(2));
  EXPECT_FLOAT_EQ(gm->percentage, 75.0f);
}

TEST_F(LevelFrame, EachStarIsFeltOnceAndNeverGoesOut) {
  feedback->on = true;
  StartLevel(2);
  gm->startPouring(2);
  gm->curTargets = {100, 100, 0};
  // Three frames light the stars one by one; the other three would reveal a repeated haptic.
  Frames(6);
  EXPECT_EQ(calls.Count("haptic", "heavy"), 3);
  gm->curTargets = {0, 0, 0};  // cannot happen in play; the stars still stay lit
  Frames(3);
  EXPECT_EQ(gm->percentage, 0);
  EXPECT_TRUE(Lit(0) && Lit(1) && Lit(2));
  EXPECT_EQ(calls.Count("haptic", "heavy"), 3);
}

TEST_F(LevelFrame, BelowAThresholdItsStarStaysDark) {
  StartLevel(2);
  gm->startPouring(2);
  // 49 / 200 falls just short of the first threshold and 50 / 200 meets it exactly, so the
  // comparison includes 25 %.
  gm->curTargets = {49, 0, 0};  // 24.5 %
  Frames(3);
  EXPECT_FALSE(Lit(0));
  gm->curTargets = {50, 0, 0};  // 25 %
  // The second frame gives star 1 a chance to light, so its staying dark is down to the threshold.
  Frames(2);
  EXPECT_TRUE(Lit(0));
  EXPECT_FALSE(Lit(1));
}

TEST_F(LevelFrame, PourButtonsSoundAndFeelThePour) {
  feedback->on = true;
  StartLevel(1);
  calls.Clear();
  gm->startPouring(0);
  EXPECT_TRUE(gm->doPourHaptic);
  EXPECT_EQ(calls.Count("play", "MakeIceCream"), 1);
  EXPECT_TRUE(dispenser->IsPouring());
  RunFor(1.0);
  // A light tick every 0.1 s while pouring in a running level.
  const int ticks = calls.Count("haptic", "light");
  // 1.0 s / 0.1 s makes ten ticks; one either way allows for frame rounding.
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 11);
  // Two buttons held, one released: the sound and the ticks stop, the other tap pours on.
  gm->startPouring(1);
  gm->stopPouring(0);
  EXPECT_FALSE(gm->doPourHaptic);
  EXPECT_EQ(calls.Count("stop", "MakeIceCream"), 1);
  EXPECT_TRUE(dispenser->IsPouring());
  const int before = calls.Count("haptic", "light");
  RunFor(0.5);
  EXPECT_EQ(calls.Count("haptic", "light"), before);
}

TEST_F(LevelFrame, PourHapticWaitsForTheLevelToStart) {
  feedback->on = true;
  StartLevel(1);
  // Setting the flag directly bypasses startPouring, so the level never starts; otherwise about
  // five ticks would fall in this half second.
  gm->doPourHaptic = true;  // held, but no pouring frame yet
  RunFor(0.5);
  EXPECT_EQ(calls.Count("haptic", "light"), 0);
}

TEST_F(LevelFrame, BackKeyOpensTheExitPanelOnceAndTheExitAdEveryTime) {
  StartLevel(1);
  calls.Clear();
  LogCapture log;
  input().PushKey(Key::Escape, true);
  Frames(1);
  EXPECT_TRUE(log.Contains("exitGame", LogLevel::Info));
  EXPECT_EQ(calls.Count("exitPanel"), 1);
  EXPECT_TRUE(ui->existExitPanel);
  EXPECT_EQ(calls.Count("closeAd", "mini_video"), 1);
  EXPECT_FALSE(Active(gm->miniVideo));
  EXPECT_EQ(calls.Count("openAd", "exit_game"), 1);
  // The release gets a frame of its own, so the second push counts as a new press.
  input().PushKey(Key::Escape, false);
  Frames(1);
  input().PushKey(Key::Escape, true);
  Frames(1);
  EXPECT_EQ(calls.Count("exitPanel"), 1) << "the panel is already there";
  EXPECT_EQ(calls.Count("openAd", "exit_game"), 2);
  EXPECT_EQ(calls.Count("exitDialog"), 0);
}

TEST_F(LevelFrame, BackKeyUsesTheSdkDialogWhenThereIsOneAndAPressDismissesIt) {
  publisher->exitDialog = true;
  StartLevel(1);
  calls.Clear();
  input().PushKey(Key::Escape, true);
  Frames(1);
  EXPECT_EQ(calls.Count("exitDialog"), 1);
  EXPECT_TRUE(ui->gameExit && ui->existExit);
  EXPECT_EQ(calls.Count("exitPanel"), 0);
  EXPECT_EQ(calls.Count("openAd", "exit_game"), 0);
  // Frames without input must leave both flags set; the press below clears them together.
  Frames(2);
  EXPECT_TRUE(ui->gameExit) << "only a press clears it";
  input().PushPointerDown({540, 960});
  Frames(1);
  EXPECT_FALSE(ui->gameExit || ui->existExit);
}

}  // namespace
}  // namespace ss::test
