// Sequences on the engine's frame: step order, joins, inserts, intervals, callbacks,
// loops, easing, and time carried across step boundaries.
#include "platform/log/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween_fixture.h"

namespace ss::test {
namespace {

// Three axes of one object, each moved by its own step, make the timeline readable.
class SequenceTest : public TweenTest {
 protected:
  SequenceTest() : go(Make()), t(go->transform()) {}
  Vector3 pos() const { return t.localPosition(); }
  Tween X(float to, float seconds) { return Tweens::MoveLocalX(t, to, seconds).SetEase(Ease::Linear); }
  Tween Y(float to, float seconds) { return Tweens::MoveLocalY(t, to, seconds).SetEase(Ease::Linear); }
  Tween Z(float to, float seconds) { return Tweens::MoveLocalZ(t, to, seconds).SetEase(Ease::Linear); }

  GameObject* go;
  Transform& t;
};

TEST_F(SequenceTest, LeftoverTimeCarriesIntoTheNextStep) {
  // 0.3 s steps never line up with 1/8 s frames.
  Sequence s = Tweens::NewSequence().Append(X(1, 0.3f)).Append(X(2, 0.3f)).Append(X(4, 0.3f));
  Run(3);  // 0.375: first step done, 0.075 s into the second
  EXPECT_NEAR(pos().x, 1 + 0.075 / 0.3, 1e-5);
  Run(2);  // 0.625: 0.025 s into the third
  EXPECT_NEAR(pos().x, 2 + 2 * 0.025 / 0.3, 1e-5);
  EXPECT_TRUE(s.IsPlaying());
  Run(3);  // 1.0 ≥ 0.9
  EXPECT_EQ(pos().x, 4.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OneLongFrameRunsThroughSeveralStepsInOrder) {
  Tweens::NewSequence()
      .Append(X(1, 0.25f).OnComplete(Note(events, "x")))
      .AppendCallback(Note(events, "between"))
      .Append(Y(1, 0.25f).OnStart(Note(events, "y starts")).OnComplete(Note(events, "y")))
      .Append(Z(1, 0.5f).OnStart(Note(events, "z starts")));
  engine.tick(0.75f);
  EXPECT_EQ(events, (std::vector<std::string>{"x", "between", "y starts", "y", "z starts"}));
  EXPECT_EQ(pos(), Vector3(1, 1, 0.5f));
}

TEST_F(SequenceTest, JoinRunsBesideTheLastStep) {
  Tweens::NewSequence().Append(X(1, 1)).Join(Y(1, 0.5f)).Append(Z(1, 0.5f)).Join(Y(3, 0.25f));
  Run(4);  // 0.5
  EXPECT_EQ(pos(), Vector3(0.5f, 1, 0));
  Run(2);  // 0.75
  EXPECT_EQ(pos(), Vector3(0.75f, 1, 0));
  Run(2);  // 1.0
  EXPECT_EQ(pos(), Vector3(1, 1, 0));
  Run(2);  // 1.25: Z and the second Y started together at 1.0
  EXPECT_EQ(pos(), Vector3(1, 3, 0.5f));
}

TEST_F(SequenceTest, InsertPlacesAStepAtATime) {
  Sequence s = Tweens::NewSequence().Append(X(1, 1)).Insert(0.75f, Y(2, 0.5f)).Insert(0.25f, Z(1, 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Run(3);  // 0.375
  EXPECT_EQ(pos(), Vector3(0.375f, 0, 0.5f));
  Run(4);  // 0.875
  EXPECT_EQ(pos(), Vector3(0.875f, 0.5f, 1));
  Run(3);  // 1.25
  EXPECT_EQ(pos(), Vector3(1, 2, 1));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IntervalsAppendedAndPrepended) {
  Sequence s = Tweens::NewSequence().Append(X(1, 0.5f)).AppendInterval(0.25f).Append(Y(1, 0.5f));
  s.PrependInterval(0.25f);
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Run(2);  // 0.25
  EXPECT_EQ(pos(), Vector3(0, 0, 0));
  Run(2);  // 0.5
  EXPECT_EQ(pos(), Vector3(0.5f, 0, 0));
  Run(3);  // 0.875: in the gap
  EXPECT_EQ(pos(), Vector3(1, 0, 0));
  Run(3);  // 1.25
  EXPECT_EQ(pos(), Vector3(1, 0.5f, 0));
  Run(2);
  EXPECT_EQ(pos(), Vector3(1, 1, 0));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinAfterAnIntervalStartsWithTheInterval) {
  Tweens::NewSequence().Append(X(1, 0.5f)).AppendInterval(0.5f).Join(Y(1, 0.25f));
  Run(5);  // 0.625: Y began at 0.5 with the interval
  EXPECT_EQ(pos(), Vector3(1, 0.5f, 0));
}

TEST_F(SequenceTest, CallbacksFireOncePerPassInTimelineOrder) {
  std::vector<std::int64_t> frames;
  Sequence s = Tweens::NewSequence()
                   .AppendCallback(Note(events, "begin"))
                   .AppendInterval(0.5f)
                   .AppendCallback(Note(events, "middle"))
                   .InsertCallback(0.25f, Note(events, "quarter"))
                   .AppendInterval(0.5f)
                   .AppendCallback([&] { frames.push_back(engine.frameCount()); })
                   .SetLoops(2);
  Run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
  Run(6);  // 0.875
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "quarter", "middle"}));
  EXPECT_TRUE(frames.empty());
  // 1.0 ends the first pass and is also where the second begins: both ends fire.
  Run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "quarter", "middle", "begin"}));
  EXPECT_EQ(frames, (std::vector<std::int64_t>{8}));
  Run(8);
  EXPECT_EQ(events.size(), 6u);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{8, 16}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopPutsLaterStepsBackToTheirStart) {
  Sequence s = Tweens::NewSequence().Append(X(1, 1)).Append(Y(1, 1)).SetLoops(2, LoopType::Restart);
  Run(18);  // 2.25: second loop, first step a quarter in
  EXPECT_EQ(pos(), Vector3(0.25f, 0, 0));
  Run(8);  // 3.25
  EXPECT_EQ(pos(), Vector3(1, 0.25f, 0));
  Run(6);
  EXPECT_EQ(pos(), Vector3(1, 1, 0));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  int steps = 0;
  Tweens::NewSequence().Append(X(1, 1)).Append(Y(1, 1)).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  Run(20);  // 2.5: halfway back along Y
  EXPECT_EQ(pos(), Vector3(1, 0.5f, 0));
  Run(8);  // 3.5: back along X
  EXPECT_EQ(pos(), Vector3(0.5f, 0, 0));
  Run(4);  // 4.0: at the start, the third pass begins
  EXPECT_EQ(pos(), Vector3(0, 0, 0));
  Run(12);  // 5.5
  EXPECT_EQ(pos(), Vector3(1, 0.5f, 0));
  Run(4);
  EXPECT_EQ(pos(), Vector3(1, 1, 0));
  EXPECT_EQ(steps, 3);
}

TEST_F(SequenceTest, CallbacksRunOnForwardPassesOnly) {
  Sequence s = Tweens::NewSequence()
                   .Append(X(1, 0.5f))
                   .AppendCallback(Note(events, "half"))
                   .Append(Y(1, 0.5f))
                   .SetLoops(3, LoopType::Yoyo);
  Run(16);  // out and back
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(pos(), Vector3(0, 0, 0));
  Run(8);  // out again
  EXPECT_EQ(events.size(), 2u);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, BreathingLoopScalesThroughItsThreeSteps) {
  // Scale to 0.8 over 0.6 s, to 1.05 over 0.75 s, to 1 over 0.15 s, forever (default easing).
  Sequence breathing = Tweens::NewSequence(go)
                           .Append(Tweens::Scale(t, 0.8f, 0.6f))
                           .Append(Tweens::Scale(t, 1.05f, 0.75f))
                           .Append(Tweens::Scale(t, 1.0f, 0.15f))
                           .SetLoops(-1);
  auto outQuad = [](double p) { return 1 - (1 - p) * (1 - p); };
  auto expectScale = [&](double expected) { EXPECT_NEAR(t.localScale().x, expected, 1e-4); };
  const float dt = 1.0f / 160;  // 0.3 s = 48 frames, 0.6 = 96, 1.5 = 240
  for (int loop = 0; loop < 3; ++loop) {
    SCOPED_TRACE(loop);
    Run(48, dt);
    expectScale(1 + (0.8 - 1) * outQuad(0.5));
    Run(48 + 60, dt);  // 0.975: halfway through the second step
    expectScale(0.8 + (1.05 - 0.8) * outQuad(0.5));
    Run(60 + 12, dt);  // 1.425: halfway through the third
    expectScale(1.05 + (1.0 - 1.05) * outQuad(0.5));
    Run(12, dt);
    expectScale(1.0);
  }
  EXPECT_TRUE(breathing.IsPlaying());
  Tweens::Kill(go);
  EXPECT_FALSE(breathing.IsActive());
}

TEST_F(SequenceTest, InstantStepsWithPausesPlayedTwice) {
  // A highlight hopping over four spots, 0.1 s apart, twice, resting on the last.
  const Vector3 spots[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  float alpha = 0;
  Sequence hop = Tweens::NewSequence(go)
                     .Append(Tweens::MoveLocal(t, spots[0], 0))
                     .Append(Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0));
  for (const Vector3& spot : spots) hop.AppendInterval(0.1f).Append(Tweens::MoveLocal(t, spot, 0));
  hop.SetLoops(2).OnComplete(Note(events, "done"));
  std::vector<float> seen;
  for (int i = 0; i < 100 && hop.IsActive(); ++i) {
    engine.tick(0.045f);  // frames never land on a 0.1 s boundary before the end
    seen.push_back(pos().x);
  }
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_EQ(pos(), spots[3]);
  EXPECT_EQ(events, (std::vector<std::string>{"done"}));
  // Passes of 0.4 s: the first spot is held 0.2 s (set at once and again after the first
  // pause), each later spot 0.1 s; the second pass starts over and ends on the last spot.
  const std::vector<float> expected{1, 1, 1, 1, 2, 2, 3, 3, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6) << "frame " << i;
}

TEST_F(SequenceTest, EasingTheWholeSequenceWarpsItsPlayhead) {
  Tweens::NewSequence().Append(X(1, 0.5f)).Append(Y(1, 0.5f)).SetEase(Ease::InQuad);
  Run(4);  // 0.5 s of 1: the playhead is at 0.25
  EXPECT_EQ(pos(), Vector3(0.5f, 0, 0));
  Run(2);  // 0.75 → 0.5625
  EXPECT_NEAR(pos().y, 0.0625 / 0.5, 1e-5);
}

TEST_F(SequenceTest, NestedSequenceAndNestedDelaysTakeTheirLength) {
  Sequence inner = Tweens::NewSequence().Append(Y(1, 0.25f)).Append(Z(1, 0.25f));
  Sequence outer = Tweens::NewSequence().Append(X(1, 0.5f).SetDelay(0.25f)).Append(inner).Append(X(2, 0.25f));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  Run(4);  // 0.5: X a half in after its own delay
  EXPECT_EQ(pos(), Vector3(0.5f, 0, 0));
  EXPECT_FLOAT_EQ(outer.Elapsed(), 0.5f);
  Run(4);  // 1.0: inner at its Y/Z boundary
  EXPECT_EQ(pos(), Vector3(1, 1, 0));
  EXPECT_TRUE(inner.IsActive());
  EXPECT_FLOAT_EQ(inner.Elapsed(), 0.25f);  // counted from its own step
  Run(4);
  EXPECT_EQ(pos(), Vector3(2, 1, 1));
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreControlledThroughTheirSequence) {
  LogCapture log;
  Tween step = X(1, 1);
  Sequence s = Tweens::NewSequence().Append(step);
  Run(2);
  step.Kill();
  step.Pause();
  EXPECT_TRUE(step.IsActive());
  EXPECT_TRUE(log.Contains("inside a sequence", LogLevel::Warning));
  Run(2);
  EXPECT_EQ(pos().x, 0.5f);
  s.Pause();
  EXPECT_FALSE(step.IsPlaying());
  s.Kill();
  EXPECT_FALSE(step.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheSequenceStarts) {
  LogCapture log;
  Tween running = X(5, 1);
  Run(1);
  Sequence s = Tweens::NewSequence().Append(running);
  EXPECT_TRUE(log.Contains("has not started", LogLevel::Error));
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
  // The refused tween carries on by itself.
  Sequence late = Tweens::NewSequence().AppendInterval(1);
  Run(1);
  late.Append(Y(1, 0.5f));
  EXPECT_TRUE(log.Contains("after it has started", LogLevel::Error));
  EXPECT_FLOAT_EQ(late.Duration(), 1.0f);
  Run(2);
  EXPECT_FLOAT_EQ(pos().x, 2.5f);  // the refused tween went on by itself: 0.5 s of 1
  Sequence self = Tweens::NewSequence();
  self.Append(self);
  EXPECT_TRUE(log.Contains("cannot contain itself", LogLevel::Error));
}

TEST_F(SequenceTest, CompleteRunsTheRestAndLandsOnTheEnd) {
  Sequence s = Tweens::NewSequence()
                   .Append(X(1, 1))
                   .AppendCallback(Note(events, "between"))
                   .Append(Y(1, 1))
                   .OnComplete(Note(events, "complete"));
  Run(2);
  s.Complete();
  EXPECT_EQ(pos(), Vector3(1, 1, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"between", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayAndOnStartOfTheSequence) {
  Sequence s = Tweens::NewSequence().Append(X(1, 0.5f)).SetDelay(0.25f).OnStart(Note(events, "start"));
  Run(1);
  EXPECT_TRUE(events.empty());
  Run(1);  // the delay is over exactly now
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  EXPECT_EQ(pos().x, 0.0f);
  Run(1);
  EXPECT_EQ(pos().x, 0.25f);
  EXPECT_FLOAT_EQ(s.Duration(true), 0.75f);
}

}  // namespace
}  // namespace ss::test
