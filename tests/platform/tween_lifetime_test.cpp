// Lifetimes: weak handles, targets destroyed mid-tween, kills from callbacks, routines
// waiting on tweens, scene loads and engine teardown. Run under the sanitizer build,
// a write into a removed object or a leaked callback fails these tests.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween_fixture.h"

namespace ss::test {
namespace {

// Checks which callbacks and writes still happen once a tween, its target or its engine is gone.
// The tests attach counters or the fixture's event list to a tween, run some frames, remove
// something, run on and compare the totals. Two endings are kept apart: a destroyed target ends
// its tween with neither a completion nor a kill callback, whereas an explicit kill does call
// OnKill. The waiting tests use a component whose routine records the frame in which it resumed.
// Counters are captured by reference, so they have to outlive the frames in which their tweens
// run.
struct Counts {
  int updates = 0, completes = 0, kills = 0;
};

// Takes the handle by value, yet the callbacks land on the tween it refers to, so callers may
// ignore the result. Setting one of these callbacks again afterwards replaces the counter.
Tween Counted(Tween t, Counts& c) {
  return t.OnUpdate([&c] { ++c.updates; }).OnComplete([&c] { ++c.completes; }).OnKill([&c] { ++c.kills; });
}

// A component with a tweenable field; its setter is what a dangling tween would write into.
class Gauge : public Component {
  SS_COMPONENT(Gauge)
 public:
  float level = 0;
};

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  float a = 0, b = 0;
  Tween first = Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f);
  first.Kill();
  Run(1);  // the slot is free again
  Tween second = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  // Confirms the setup: without a shared slot the calls below could not reach the wrong tween and
  // the test would show nothing.
  EXPECT_EQ(first.id().slot, second.id().slot);
  EXPECT_FALSE(first.IsActive());
  // Had the pause or the ease reached the second tween, it would not be playing, or b would be
  // 0.25 at half time instead of 0.5.
  first.Pause().SetEase(Ease::InQuad);
  first.Kill();
  first.Complete();
  Run(4);
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, AHandleFromAnEngineThatIsGoneIsInert) {
  Tween old;
  {
    Engine other;
    // Declared after the engine, so v is destroyed first; the teardown must not call the getter or
    // setter any more.
    float v = 0;
    old = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
    other.tick(kEighth);
    EXPECT_TRUE(old.IsActive());
  }
  float w = 0;
  Tween fresh = Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f);
  EXPECT_EQ(old.id().slot, fresh.id().slot);
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutACallback) {
  GameObject* go = Make();
  Counts c;
  Tween t = Counted(Tweens::MoveLocalX(go->transform(), 10.0f, 1.0f), c);
  Run(2);
  EXPECT_EQ(c.updates, 2);
  Destroy(go);  // removal comes at the end of the next frame
  Run(1);
  EXPECT_FALSE(t.IsActive());
  Run(10);
  // Two frames before Destroy plus the frame that carries it out: the tween step of that frame
  // still runs before the removal.
  EXPECT_EQ(c.updates, 3);
  EXPECT_EQ(c.completes, 0);
  EXPECT_EQ(c.kills, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  // Calls on the handle after the object is gone write nothing.
  t.Complete();
  t.Kill(true);
  EXPECT_EQ(c.completes, 0);
}

TEST_F(TweenTest, ATargetAlreadyGoneEndsTheTweenAtItsFirstStep) {
  GameObject* go = Make();
  Ref<GameObject> ref = go;
  DestroyImmediate(go);
  float v = 0;
  Counts c;
  Tween t = Counted(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetTarget(ref), c);
  // A non-zero serial shows that a tween was really created; it counts as inactive even before the
  // first frame because its target is gone.
  EXPECT_TRUE(t.id().serial != 0);
  EXPECT_FALSE(t.IsActive());
  Run(2);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(c.updates + c.completes + c.kills, 0);
}

TEST_F(TweenTest, DestroyedComponentTargetIsNeverWrittenAgain) {
  GameObject* go = Make();
  auto* gauge = go->AddComponent<Gauge>();
  Counts c;
  // The lambdas hold a raw pointer, so SetTarget is what ties the tween to the component's life
  // and stops the writes.
  Tween t = Counted(Tweens::To([gauge] { return gauge->level; }, [gauge](float x) { gauge->level = x; }, 1.0f, 1.0f)
                        .SetTarget(gauge),
                    c);
  Run(2);
  DestroyImmediate(gauge);
  Run(4);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(c.updates, 2);
  EXPECT_EQ(c.kills, 0);
  t.Kill(true);  // would write into the freed component
  EXPECT_EQ(c.completes, 0);
}

TEST_F(TweenTest, DestroyedSequenceTargetStopsEveryStepAndCallback) {
  GameObject* go = Make();
  Counts c;
  Sequence s = Tweens::NewSequence(go)
                   .Append(Tweens::MoveLocalX(go->transform(), 1.0f, 0.5f))
                   .AppendCallback(Note(events, "between"))
                   .Append(Tweens::Scale(go->transform(), 2.0f, 0.5f));
  Counted(s, c);
  Run(2);
  DestroyImmediate(go);
  Run(10);
  EXPECT_FALSE(s.IsActive());
  // The target belongs to the whole sequence, so the callback due at 0.5 s is dropped along with
  // both steps.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(c.updates, 2);
  EXPECT_EQ(c.completes + c.kills, 0);
}

TEST_F(TweenTest, StepOfAGoneObjectIsSkippedAndTheSequencePlaysOn) {
  GameObject* doomed = Make("doomed");
  GameObject* kept = Make("kept");
  Counts doomedCounts;
  Tween doomedStep = Counted(Tweens::MoveLocalX(doomed->transform(), 1.0f, 1.0f), doomedCounts);
  Sequence s = Tweens::NewSequence()
                   .Append(doomedStep)
                   .Join(Tweens::MoveLocalX(kept->transform(), 1.0f, 1.0f).SetEase(Ease::Linear))
                   .Append(Tweens::MoveLocalY(kept->transform(), 1.0f, 0.5f).SetEase(Ease::Linear))
                   .OnComplete(Note(events, "complete"));
  Run(2);
  DestroyImmediate(doomed);
  EXPECT_FALSE(doomedStep.IsActive());
  Run(10);
  // The joined X step fills the first second and Y the next half: 12 frames of 1/8 s make 1.5 s.
  EXPECT_EQ(kept->transform().localPosition(), Vector3(1, 1, 0));
  EXPECT_EQ(doomedCounts.updates, 2);
  EXPECT_EQ(doomedCounts.completes, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillByObjectTakesItsComponentsTweensButNoOthers) {
  GameObject* go = Make();
  GameObject* other = Make("other");
  auto* gauge = go->AddComponent<Gauge>();
  Tween move = Tweens::MoveLocalX(go->transform(), 1.0f, 1.0f);
  Tween fill = Tweens::To([gauge] { return gauge->level; }, [gauge](float x) { gauge->level = x; }, 1.0f, 1.0f)
                   .SetTarget(gauge);
  Tween elsewhere = Tweens::MoveLocalX(other->transform(), 1.0f, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(go));
  EXPECT_TRUE(Tweens::IsTweening(gauge));
  // Exactly the component: the object's own tween stays.
  EXPECT_EQ(Tweens::Kill(static_cast<const Object*>(gauge)), 1);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_TRUE(move.IsActive());
  Tween fill2 = Tweens::To([gauge] { return gauge->level; }, [gauge](float x) { gauge->level = x; }, 1.0f, 1.0f)
                    .SetTarget(gauge);
  // Killing by game object takes the transform's tween and the component's, hence 2; the tween on
  // the other object is left for KillAll.
  EXPECT_EQ(Tweens::Kill(go), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fill2.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(go));
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillOfATargetWithCompleteLandsOnTheEnd) {
  GameObject* go = Make();
  Counts c;
  Counted(Tweens::MoveLocalX(go->transform(), 3.0f, 1.0f), c);
  Run(1);
  EXPECT_EQ(Tweens::Kill(go, true), 1);
  EXPECT_EQ(go->transform().localPosition().x, 3.0f);
  EXPECT_EQ(c.completes, 1);
  EXPECT_EQ(c.kills, 1);
}

TEST_F(TweenTest, ATweenMayKillOrCompleteItselfFromItsOwnCallback) {
  float a = 0, b = 0;
  Counts ca, cb;
  Tween killer = Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  // This OnUpdate replaces the one from Counted, so ca.updates rises by one a frame. With both
  // active it would rise by two, and the check would see 2 and then 4, missing 3.
  Counted(killer, ca).OnUpdate([&] {
    if (++ca.updates == 3) killer.Kill();
  });
  Tween finisher = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
  Counted(finisher, cb).OnUpdate([&] {
    if (++cb.updates == 2) finisher.Complete();
  });
  Run(8);
  EXPECT_EQ(ca.updates, 3);
  EXPECT_EQ(ca.completes, 0);
  EXPECT_EQ(ca.kills, 1);
  EXPECT_FLOAT_EQ(a, 3 * kEighth);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(cb.completes, 1);
  EXPECT_EQ(cb.kills, 1);
}

TEST_F(TweenTest, ASequenceKilledByItsOwnStepRunsNothingMore) {
  GameObject* go = Make();
  // Declared before it is assigned so that the callback, which captures s by reference, sees the
  // finished handle when it runs.
  Sequence s;
  s = Tweens::NewSequence()
          .Append(Tweens::MoveLocalX(go->transform(), 1.0f, 0.25f))
          .AppendCallback([&] {
            events.push_back("kill");
            s.Kill();
          })
          .AppendCallback(Note(events, "after"))
          .Append(Tweens::MoveLocalY(go->transform(), 1.0f, 0.25f));
  // One frame longer than the whole 0.5 s timeline: whatever the kill failed to stop would run
  // within this same tick.
  engine.tick(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
  EXPECT_EQ(go->transform().localPosition().y, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, TweensMadeOrKilledInCallbacksTakeEffectInOrder) {
  float a = 0, b = 0, c = 0;
  Tween victim = Tweens::To([&] { return c; }, [&](float x) { c = x; }, 1.0f, 10.0f).SetEase(Ease::Linear);
  Tween follow;
  Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.25f).OnComplete([&] {
    victim.Kill();
    follow = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  });
  Run(2);
  // Made during the tween step: it starts at the next one.
  EXPECT_TRUE(follow.IsActive());
  EXPECT_EQ(follow.Elapsed(), 0.0f);
  EXPECT_FALSE(victim.IsActive());
  float cAtKill = c;
  Run(2);
  EXPECT_FLOAT_EQ(b, 2 * kEighth);
  EXPECT_EQ(c, cAtKill);
}

class Waiter : public Component {
  SS_COMPONENT(Waiter)
 public:
  Tween tween;
  std::int64_t resumedAt = -1;

  Routine Wait() {
    co_await WaitForCompletion(tween);
    resumedAt = Time::frameCount();
  }
};

TEST_F(TweenTest, RoutineResumesTheFrameAfterItsTweenCompletes) {
  GameObject* go = Make();
  auto* waiter = go->AddComponent<Waiter>();
  float v = 0;
  waiter->tween = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f);
  waiter->StartCoroutine(waiter->Wait());
  Run(3);
  EXPECT_EQ(waiter->resumedAt, -1);
  Run(1);  // frame 4: completes at the tween step, after routines ran
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(waiter->resumedAt, -1);
  // Routines run before the tween step within a frame, so the completion in frame 4 is first
  // noticed in frame 5.
  Run(1);
  EXPECT_EQ(waiter->resumedAt, 5);
}

TEST_F(TweenTest, RoutineWaitingOnAKilledTweenGoesOn) {
  GameObject* go = Make();
  auto* waiter = go->AddComponent<Waiter>();
  float v = 0;
  // At 100 s and without auto-kill the tween cannot end by itself here, so the kill is what
  // releases the routine.
  waiter->tween = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 100.0f).SetAutoKill(false);
  waiter->StartCoroutine(waiter->Wait());
  Run(2);
  waiter->tween.Kill();
  Run(1);
  EXPECT_EQ(waiter->resumedAt, 3);
  // Already over: no wait at all.
  waiter->resumedAt = -1;
  waiter->StartCoroutine(waiter->Wait());
  // StartCoroutine runs the body at once up to a real wait; no frame has passed since, so the
  // count is still 3.
  EXPECT_EQ(waiter->resumedAt, 3);
}

TEST_F(TweenTest, SceneLoadLetsGoOfTheOldScenesTweens) {
  SceneManager::Register("tween-scene", [] { GameObject::Create("fresh"); });
  GameObject* go = Make();
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  Tweens::MoveLocalX(go->transform(), 1.0f, 5.0f).OnComplete([held] { (void)*held; });
  // Leaves the callback's capture as the sole owner, so watch expires exactly when the tween lets
  // go of it.
  held.reset();
  float free = 0;
  Tween untargeted = Tweens::To([&] { return free; }, [&](float x) { free = x; }, 1.0f, 5.0f);
  Run(1);
  engine.LoadSceneNow("tween-scene");
  // The callback's captures are released with the tween, before any further frame.
  EXPECT_TRUE(watch.expired());
  // The tween without a target survives, because nothing ties it to the old scene's objects.
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  EXPECT_TRUE(untargeted.IsActive());
}

// A plain test rather than the fixture, since the engine has to be destroyed inside the body for
// the checks after the block.
TEST(TweenTeardown, AnEngineGoingAwayFreesItsTweensWithoutCallingThem) {
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  int calls = 0;
  {
    Engine engine;
    GameObject* go = GameObject::Create("box");
    Tweens::MoveLocalX(go->transform(), 1.0f, 5.0f)
        .OnKill([&calls, held] { ++calls; })
        .OnComplete([&calls] { ++calls; });
    Tweens::NewSequence(go).Append(Tweens::Scale(go->transform(), 2.0f, 1.0f)).AppendCallback([held] {});
    held.reset();
    engine.tick(kEighth);
  }
  // The kill callback and the sequence's callback each own a copy, so this passes just when both
  // have been freed.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace ss::test
