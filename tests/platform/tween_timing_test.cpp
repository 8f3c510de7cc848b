// Single tweens driven through the engine's frame: values over time, delay, loops,
// time scales, control calls and callbacks.
#include <cmath>
#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/tween_fixture.h"

namespace ss::test {
namespace {

// Runs a hook once from Update or LateUpdate, to create tweens at a chosen frame step.
class Hook : public Component {
  SS_COMPONENT(Hook)
 public:
  std::function<void()> update, late;

 protected:
  void Update() override { RunOnce(update); }
  void LateUpdate() override { RunOnce(late); }

 private:
  // Moves the hook into a local and clears the member before calling it. That gives one run per
  // assignment, lets the hook install a new one for a later frame, and keeps the running function
  // alive while the member changes. An empty hook does nothing.
  static void RunOnce(std::function<void()>& f) {
    if (!f) return;
    auto g = std::move(f);
    // A moved-from std::function is valid but not guaranteed to be empty, so the emptiness test
    // above relies on this explicit reset.
    f = nullptr;
    g();
  }
};

// One curve with its expected progress at half time, worked out in the test rather than taken from
// EaseValue, so an error there cannot cancel itself out.
struct EaseCase {
  Ease ease;
  double atHalf;  // the textbook formula at progress 0.5
};

TEST_F(TweenTest, EachFamilyMovesByItsCurveAndEndsOnTheTarget) {
  const double c1 = 1.70158, c3 = c1 + 1;
  const EaseCase cases[] = {
      {Ease::Linear, 0.5},
      {Ease::OutQuad, 1 - 0.5 * 0.5},
      {Ease::InCubic, 0.5 * 0.5 * 0.5},
      {Ease::InOutQuart, 8 * std::pow(0.5, 4)},
      {Ease::OutQuint, 1 - std::pow(0.5, 5)},
      {Ease::InSine, 1 - std::cos(0.25 * 3.14159265358979)},
      {Ease::OutExpo, 1 - std::pow(2, -5)},
      {Ease::InCirc, 1 - std::sqrt(0.75)},
      {Ease::OutBack, 1 + c3 * std::pow(-0.5, 3) + c1 * 0.25},
      {Ease::OutElastic, std::pow(2, -5) * std::sin((5 - 0.75) * 2 * 3.14159265358979 / 3) + 1},
      {Ease::OutBounce, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
  };
  // A fresh object per curve, destroyed at the end, so that no earlier tween or position carries
  // over into the next case.
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    GameObject* go = Make();
    go->transform().SetLocalPosition({0, 0, 0});
    Tween t = Tweens::MoveLocalX(go->transform(), 10.0f, 1.0f).SetEase(c.ease);
    Run(4);  // 0.5 s
    // Progress past 1 is not clamped on its way to the position: out-back is about 1.0877 at half
    // time, so x is about 10.877, beyond the target of 10.
    EXPECT_NEAR(go->transform().localPosition().x, 10 * c.atHalf, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
    Run(4);  // 1.0 s
    EXPECT_EQ(go->transform().localPosition().x, 10.0f);
    EXPECT_FALSE(t.IsActive());
    DestroyImmediate(go);
  }
}

// The curve is recognised by its value at half time: 1 - 0.5 * 0.5 = 0.75, where linear would give
// 0.5.
TEST_F(TweenTest, OutQuadIsTheDefault) {
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  Run(4);
  EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, TweenMadeInUpdateAdvancesInThatFramesTweenStep) {
  GameObject* go = Make();
  auto* hook = go->AddComponent<Hook>();
  float early = -1, late = -1;
  Tween a, b;
  hook->update = [&] {
    a = Tweens::To([&] { return early; }, [&](float x) { early = x; }, 0.0f, 1.0f);
    a.SetEase(Ease::Linear);
    // Set after the tween is created but before the tween step. The result 0.875 shows that the
    // start value was read in that step; read at creation it would have been -1 and the result
    // -0.875.
    early = 1;
  };
  hook->late = [&] {
    b = Tweens::To([&] { return late; }, [&](float x) { late = x; }, 0.0f, 1.0f);
    b.SetEase(Ease::Linear);
    late = 1;
  };
  Run(1);
  // Made in Update: started from the value it found then and advanced by this frame's delta.
  EXPECT_FLOAT_EQ(early, 1 - kEighth);
  EXPECT_FLOAT_EQ(a.Elapsed(), kEighth);
  // Made in LateUpdate, after the tween step: untouched until the next frame.
  EXPECT_EQ(late, 1.0f);
  EXPECT_EQ(b.Elapsed(), 0.0f);
  Run(1);
  EXPECT_FLOAT_EQ(late, 1 - kEighth);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstStepNotAtCreation) {
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear);
  v = 6;  // changed after creation, before the first step
  Run(4);
  // 6 + (10 - 6) * 0.5 = 8; a start of 0 taken at creation would give 5.
  EXPECT_FLOAT_EQ(v, 8.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStepWithTheEndValue) {
  float v = 0;
  int completed = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 3.0f, 0.0f).OnComplete([&] { ++completed; });
  // Creating the tween writes nothing, even with no duration; the end value waits for the first
  // tween step.
  EXPECT_EQ(v, 0.0f);
  Run(1);
  EXPECT_EQ(v, 3.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  Run(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayHoldsTheValueAndItsLeftoverCarriesIntoTheTween) {
  float v = 5;
  int starts = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 0.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetDelay(0.3f)
                .OnStart([&] { ++starts; });
  Run(2);  // 0.25 s: still waiting
  EXPECT_EQ(v, 5.0f);
  EXPECT_EQ(starts, 0);
  Run(1);  // 0.375 s: 0.075 s into the tween
  EXPECT_EQ(starts, 1);
  // The clock is at 0.375 s and the delay takes 0.3 s of it; the remaining 0.075 s moves v from 5
  // to 4.625.
  EXPECT_NEAR(v, 5 * (1 - 0.075), 1e-5);
  // With true the delay is counted in: 0.3 + 1.0.
  EXPECT_NEAR(t.Duration(true), 1.3f, 1e-6);
  Run(8);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(starts, 1);
}

// Expected values a quarter into the second and third loops, and at the end. At 1.25 s yoyo is on
// its way back, 10 - 2.5 = 7.5, while incremental starts its second loop from 10 and reaches 12.5.
struct LoopCase {
  LoopType type;
  float at1_25, at2_25, end;  // 0 → 10 linear over 1 s, three loops
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  const LoopCase cases[] = {
      {LoopType::Restart, 2.5f, 2.5f, 10.0f},
      {LoopType::Yoyo, 7.5f, 2.5f, 10.0f},
      {LoopType::Incremental, 12.5f, 22.5f, 30.0f},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float v = 0;
    int steps = 0, completes = 0;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(3, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    Run(10);  // 1.25 s
    EXPECT_FLOAT_EQ(v, c.at1_25);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Run(8);  // 2.25 s
    EXPECT_FLOAT_EQ(v, c.at2_25);
    Run(6);  // 3.0 s
    EXPECT_EQ(v, c.end);
    // The last loop counts as a step too, so three loops give three step callbacks beside the
    // single completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, YoyoReplaysTheCurveBackwards) {
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  Run(10);  // 1.25: a quarter into the way back, where the way out was at 0.75
  // Progress 0.25 on the way back is 0.75 on the way out, where out-quad gives 1 - 0.0625 =
  // 0.9375, so v is 9.375.
  EXPECT_FLOAT_EQ(v, 10 * (1 - 0.25f * 0.25f));
  Run(6);
  // An even number of yoyo passes ends back on the start value.
  EXPECT_EQ(v, 0.0f);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  float v = 0;
  int completes = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { ++completes; });
  // 330 frames of 1/8 s. Loops count from 0, so odd ones run backwards; a quarter into number 41,
  // v is 10 - 2.5 = 7.5.
  Run(8 * 41 + 2);  // 41.25 s: loop 41 is a backward pass
  EXPECT_FLOAT_EQ(v, 7.5f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 41);
  // -1 is the answer for a total length that has no end.
  EXPECT_EQ(t.Duration(true), -1.0f);
  EXPECT_EQ(completes, 0);
  // Completing an endless yoyo rests it on the end value, not wherever the pass was.
  t.Complete();
  EXPECT_EQ(v, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsStopped) {
  float scaled = 0, unscaled = 0;
  Tweens::To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  // Scale 0 freezes the ordinary tween alone. Later, four frames at 0.5 give it 4 * 0.125 * 0.5 =
  // 0.25 s, while the unscaled one receives another full 0.5 s and finishes.
  engine.timeScale = 0;
  Run(4);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  engine.timeScale = 0.5f;
  Run(4);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, OwnTimeScaleMultipliesTheFrameTime) {
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(2);
  // The tween's factor 2 and the engine's 0.5 cancel out, so four frames count as 0.5 s.
  engine.timeScale = 0.5f;
  Run(4);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, PausedTweensHoldUntilPlayed) {
  float v = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Run(2);
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  Run(4);
  EXPECT_FLOAT_EQ(v, 0.25f);
  t.Play();
  Run(2);
  // Time spent paused is not made up: two frames before and two after the pause come to 0.5 s.
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnce) {
  float v = 0;
  std::vector<std::string>& log = events;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 4.0f, 2.0f)
                .SetLoops(2, LoopType::Restart)
                .OnComplete(Note(log, "complete"))
                .OnKill(Note(log, "kill"));
  Run(1);
  // Called in the first of two loops, yet it skips the remaining loop as well and ends the tween,
  // so the completion is followed by the kill callback.
  t.Complete();
  EXPECT_EQ(v, 4.0f);
  EXPECT_FALSE(t.IsActive());
  // The handle is dead by now, so this call adds no second pair of events.
  t.Complete();
  Run(3);
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndLeavesADeadHandle) {
  float v = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete(Note(events, "complete"))
                .OnKill(Note(events, "kill"));
  Run(2);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  Run(8);
  EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
  // Every call on the dead handle is harmless.
  t.Kill(true);
  t.Complete();
  // The setters keep returning a handle, so a whole chain may be called on a dead tween; none of
  // it takes effect and "late" is not recorded.
  t.Play().SetEase(Ease::InQuad).SetLoops(3).OnComplete(Note(events, "late"));
  Run(2);
  EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenTest, KillWithCompleteLandsOnTheEnd) {
  float v = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                .OnComplete(Note(events, "complete"))
                .OnKill(Note(events, "kill"));
  Run(1);
  // The end value and the completion callback come first, then the kill callback, just as when the
  // tween is completed through its handle.
  t.Kill(true);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysAndCanRestart) {
  float v = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 0.5f)
                .SetEase(Ease::Linear)
                .SetAutoKill(false);
  Run(5);
  EXPECT_EQ(v, 2.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  // A finished tween that is not auto-killed still counts as active and keeps its place until it
  // is killed.
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  // Writes the start value at once, without waiting for a frame. Two frames are then 0.25 of 0.5
  // s, which puts v halfway to 2.
  t.Restart();
  EXPECT_EQ(v, 0.0f);  // back to the start value taken the first time
  Run(2);
  EXPECT_FLOAT_EQ(v, 1.0f);
  t.Kill();
  Run(1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksRunInLifeOrder) {
  float v = 0;
  int updates = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f)
      .SetLoops(2)
      .OnStart(Note(events, "start"))
      .OnUpdate([&] { ++updates; })
      .OnStepComplete(Note(events, "step"))
      .OnComplete(Note(events, "complete"))
      .OnKill(Note(events, "kill"));
  // Two loops of 0.25 s take four frames; the two extra frames show that nothing fires after the
  // kill.
  Run(6);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
  EXPECT_EQ(updates, 4);  // one per frame that moved it
}

TEST_F(TweenTest, RelativeEndIsAChangeFromTheStart) {
  GameObject* go = Make();
  go->transform().SetLocalPosition({1, 50, 0});
  // The end becomes 50 + 100 = 150, and X and Z stay as they were.
  Tweens::MoveLocalY(go->transform(), 100.0f, 1.0f).SetRelative();
  Run(8);
  EXPECT_EQ(go->transform().localPosition(), Vector3(1, 150, 0));
}

TEST_F(TweenTest, AxisMovesOnDifferentAxesCombine) {
  GameObject* parent = Make("parent");
  parent->transform().SetPosition({10, 0, 0});
  GameObject* go = Make();
  // With false the child keeps its local position, here zero, so it stands at world X 10. MoveX
  // takes world X from there to 0, which is -10 in the parent's space.
  go->transform().SetParent(&parent->transform(), false);
  Tweens::MoveX(go->transform(), 0.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::MoveLocalY(go->transform(), 4.0f, 0.5f).SetEase(Ease::Linear);
  Run(4);
  EXPECT_EQ(go->transform().position(), Vector3(5, 4, 0));
  Run(4);
  EXPECT_EQ(go->transform().position(), Vector3(0, 4, 0));
  EXPECT_EQ(go->transform().localPosition(), Vector3(-10, 4, 0));
}

TEST_F(TweenTest, WorldMoveAndScaleReachTheirTargets) {
  GameObject* parent = Make("parent");
  parent->transform().SetLocalScale({2, 2, 2});
  // The parent's scale and turn make world and local positions differ, so the world move has to be
  // converted back through the parent. The scale tween works on the local scale and is unaffected.
  parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  GameObject* go = Make();
  go->transform().SetParent(&parent->transform(), false);
  Tweens::Move(go->transform(), {3, -1, 7}, 0.5f);
  Tweens::Scale(go->transform(), 0.5f, 0.5f);
  Run(4);
  EXPECT_EQ(go->transform().position(), Vector3(3, -1, 7));
  EXPECT_EQ(go->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

struct PunchCase {
  int vibrations;
  float elasticity;
};

TEST_F(TweenTest, PunchSwingsAroundTheStartAndReturnsExactly) {
  const PunchCase cases[] = {{10, 1.0f}, {10, 0.0f}, {3, 0.5f}, {1, 1.0f}};
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vibrations << " vibrations, elasticity " << c.elasticity);
    GameObject* go = Make();
    const Vector3 start(1.5f, 1.5f, 1.5f);
    go->transform().SetLocalScale(start);
    Tween t = Tweens::PunchScale(go->transform(), {0.2f, 0.2f, 0.2f}, 0.5f, c.vibrations, c.elasticity);
    float highest = 0, lowest = 0, lastFifth = 0;
    // 0.5 s is 256 frames of 1/512 s; the limit of 400 keeps the loop finite if the tween does not
    // end.
    for (int i = 0; i < 400 && t.IsActive(); ++i) {
      engine.tick(1.0f / 512);
      Vector3 s = go->transform().localScale();
      EXPECT_FLOAT_EQ(s.x, s.y);  // a uniform punch stays uniform
      highest = std::fmax(highest, s.x - start.x);
      lowest = std::fmin(lowest, s.x - start.x);
      // At index 205 the clock stands at 206 of 256 frames, a little over 0.8 of the punch.
      if (i >= 205) lastFifth = std::fmax(lastFifth, std::fabs(s.x - start.x));
    }
    // The swings die away: in the last fifth of the time they stay within a fifth of the punch.
    EXPECT_LE(lastFifth, 0.2f * 0.2f + 1e-6f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(go->transform().localScale().x, start.x);
    EXPECT_EQ(go->transform().localScale().z, start.z);
    EXPECT_GT(highest, 0.1f);   // it really punched outwards
    EXPECT_LE(highest, 0.2f + 1e-6f);
    // Elasticity: how far it swings back past the start, as a share of the punch.
    EXPECT_LE(-lowest, 0.2f * c.elasticity + 1e-6f);
    // A single vibration or an elasticity of 0 need not swing back, so a minimum swing is asked
    // for in the other cases alone.
    if (c.elasticity > 0 && c.vibrations > 1) {
      EXPECT_GT(-lowest, 0.05f * c.elasticity);
    }
    DestroyImmediate(go);
  }
}

// Unwraps the heading frame by frame, so whole turns are counted.
class HeadingTracker {
 public:
  explicit HeadingTracker(float start) : last_(start), total_(start) {}
  void Sample(float yaw) {
    // DeltaAngle gives the shortest signed difference, so going from 350 to 10 adds 20 instead of
    // taking off 340. This needs less than half a turn between two samples.
    total_ += Mathf::DeltaAngle(last_, yaw);
    last_ = yaw;
  }
  float total() const { return total_; }

 private:
  float last_, total_;
};

TEST_F(TweenTest, FullTurnRotationReallyTurnsThatFar) {
  GameObject* go = Make();
  Tween t = Tweens::LocalRotate(go->transform(), {0, 720 + 90, 0}, 1.0f, RotateMode::FullTurns)
                .SetEase(Ease::Linear);
  HeadingTracker heading(0);
  for (int i = 0; i < 32; ++i) {
    // 810 degrees over 64 frames is about 12.7 a frame, far below the half turn the tracker can
    // follow.
    engine.tick(1.0f / 64);
    heading.Sample(go->transform().localEulerAngles().y);
  }
  // Halfway it has passed one full turn: 405 degrees.
  EXPECT_NEAR(heading.total(), 405.0f, 0.05f);
  for (int i = 0; i < 32; ++i) {
    engine.tick(1.0f / 64);
    heading.Sample(go->transform().localEulerAngles().y);
  }
  EXPECT_NEAR(heading.total(), 810.0f, 0.05f);
  // 810 degrees is two full turns plus 90, so the final orientation equals a plain 90.
  EXPECT_EQ(go->transform().localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ShortestRotationTakesTheShortWay) {
  GameObject* go = Make();
  Tweens::Rotate(go->transform(), {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
  HeadingTracker heading(0);
  for (int i = 0; i < 32; ++i) {
    engine.tick(1.0f / 64);
    heading.Sample(go->transform().eulerAngles().y);
  }
  EXPECT_NEAR(heading.total(), -45.0f, 0.05f);  // 270 is reached by turning back 90
  Run(4);
  EXPECT_EQ(go->transform().rotation(), Quaternion::Euler(0, 270, 0));
}

TEST_F(TweenTest, WheelSpinRunsOnRealTimeThroughEveryTurn) {
  GameObject* pointer = Make("pointer");
  const float angle = 5 * 360 + 37.5f;
  Tween spin = Tweens::LocalRotate(pointer->transform(), {0, 0, angle}, 2.0f, RotateMode::FullTurns)
                   .SetEase(Ease::OutQuad)
                   .SetUpdate(true);
  // Game time stands still, so the pointer turns here because of SetUpdate(true) and would
  // otherwise stay at 0.
  engine.timeScale = 0;
  HeadingTracker heading(0);
  for (int i = 0; i < 128; ++i) {
    // Out-quad is fastest at the start, about 28.6 degrees in the first frame, which the tracker
    // can still follow.
    engine.tick(1.0f / 64);
    heading.Sample(pointer->transform().localEulerAngles().z);
    // Index 63 is the 64th frame, 1 s of 2, where the heading should be 0.75 * 1837.5, about 1378
    // degrees.
    if (i == 63) {
      EXPECT_NEAR(heading.total(), angle * 0.75f, 0.1f);  // out-quad halfway
    }
  }
  EXPECT_NEAR(heading.total(), angle, 0.05f);
  EXPECT_FALSE(spin.IsActive());
}

// Neither a component nor a game object: ColorTo and FadeTo reach it through color() and
// SetColor() alone.
struct Swatch {
  Color c{1, 0.5f, 0.25f, 1};
  Color color() const { return c; }
  void SetColor(Color x) { c = x; }
};

TEST_F(TweenTest, ColourAndAlphaThroughAnyGetterAndSetter) {
  Swatch swatch;
  Tweens::ColorTo(swatch, Color(0, 1, 0.25f, 0.5f), 1.0f).SetEase(Ease::Linear);
  Run(4);
  EXPECT_FLOAT_EQ(swatch.c.r, 0.5f);
  EXPECT_FLOAT_EQ(swatch.c.g, 0.75f);
  EXPECT_FLOAT_EQ(swatch.c.b, 0.25f);
  EXPECT_FLOAT_EQ(swatch.c.a, 0.75f);
  Run(4);
  EXPECT_EQ(swatch.c, Color(0, 1, 0.25f, 0.5f));

  // A fade touches only alpha, so a colour change beside it is not undone.
  Swatch other;
  Tweens::FadeTo(other, 0.0f, 1.0f).SetEase(Ease::Linear);
  // This setter copies just red. Writing the whole colour would overwrite the alpha that the fade
  // is changing, and green staying at 0.5 shows that this does not happen.
  Tweens::ColorTo([&] { return other.c; }, [&](Color x) { other.c.r = x.r; }, Color(0, 0, 0, 1), 1.0f)
      .SetEase(Ease::Linear);
  Run(4);
  EXPECT_FLOAT_EQ(other.c.a, 0.5f);
  EXPECT_FLOAT_EQ(other.c.r, 0.5f);
  EXPECT_FLOAT_EQ(other.c.g, 0.5f);
}

TEST_F(TweenTest, VectorsAndQuaternionsThroughGetterAndSetter) {
  Vector2 anchor{0, 0};
  Quaternion q = Quaternion::identity();
  Tweens::To([&] { return anchor; }, [&](Vector2 v) { anchor = v; }, Vector2(8, -4), 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(90, 0, 0), 1.0f)
      .SetEase(Ease::Linear);
  Run(4);
  EXPECT_EQ(anchor, Vector2(4, -2));
  // Halfway from no rotation to 90 degrees about X is 45. Comparing by angle leaves room for small
  // rounding in the quaternion's components.
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(45, 0, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace ss::test
