// Routine waits and timers against fixed frame times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace ss {
namespace {

class Host : public Component {
  SS_COMPONENT(Host)
};

// Records the render step so end-of-frame resumption can be checked against it.
class RenderProbe : public EngineModule {
 public:
  ModuleRank rank() const override { return ModuleRank::Render; }
  std::vector<std::string>* log = nullptr;
  void OnRender() override {
    if (log) log->push_back("render");
  }
};

// Members are built in the order they are declared, so engine exists before GameObject::Create
// runs, which takes no engine argument. The host pointer owns nothing; a test may destroy the
// object through the engine's own calls.
struct Fixture : ::testing::Test {
  Engine engine;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
};

TEST_F(Fixture, FirstStepRunsAtOnce) {
  // Captures nothing and takes the log as a parameter: a coroutine keeps its parameters in its own
  // frame, while captures stay in the lambda object, which would then have to outlive the routine.
  auto r = [](std::vector<std::string>& logOut) -> Routine {
    logOut.push_back("step1");
    co_await NextFrame();
    logOut.push_back("step2");
  };
  host->StartCoroutine(r(log));
  EXPECT_EQ(log, (std::vector<std::string>{"step1"}));
  engine.tick(0.01f);
  EXPECT_EQ(log.back(), "step2");
}

TEST_F(Fixture, ScaledWaitStopsAtTimeScaleZeroRealtimeGoesOn) {
  int scaled = 0, real = 0;
  auto waitScaled = [](int& doneOut) -> Routine {
    co_await WaitForSeconds(0.5);
    doneOut = 1;
  };
  auto waitReal = [](int& doneOut) -> Routine {
    co_await WaitForSecondsRealtime(0.5);
    doneOut = 1;
  };
  host->StartCoroutine(waitScaled(scaled));
  host->StartCoroutine(waitReal(real));
  engine.timeScale = 0;
  for (int i = 0; i < 10; ++i) engine.tick(0.1f);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  engine.timeScale = 1;
  // Four scaled frames reach 0.4 s, still short of 0.5. The fifth tick below completes the wait,
  // and the routine resumes within that tick.
  for (int i = 0; i < 4; ++i) engine.tick(0.1f);
  EXPECT_EQ(scaled, 0);
  engine.tick(0.1f);
  EXPECT_EQ(scaled, 1);
}

TEST_F(Fixture, EndOfFrameResumesAfterRender) {
  engine.module<RenderProbe>().log = &log;
  auto r = [](std::vector<std::string>& logOut) -> Routine {
    co_await WaitForEndOfFrame();
    logOut.push_back("end-of-frame");
    // This wait begins while the first end of frame is being served, so it must hold until the
    // next frame's end. Resuming at once would log two entries after one render.
    co_await WaitForEndOfFrame();
    logOut.push_back("end-of-frame");
  };
  host->StartCoroutine(r(log));
  engine.timeScale = 0;  // end of frame does not depend on time
  engine.tick(0.016f);
  engine.tick(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"render", "end-of-frame", "render", "end-of-frame"}));
}

TEST_F(Fixture, SecondsThenFramesThenEndOfFrame) {
  std::vector<std::int64_t> frames;
  auto r = [](std::vector<std::int64_t>& framesOut) -> Routine {
    co_await WaitForSeconds(1.0);
    framesOut.push_back(Time::frameCount());
    co_await NextFrame();
    co_await NextFrame();
    framesOut.push_back(Time::frameCount());
    co_await WaitForEndOfFrame();
    framesOut.push_back(Time::frameCount());
  };
  host->StartCoroutine(r(frames));
  for (int i = 0; i < 20; ++i) engine.tick(0.1f);
  // 1 s of 0.1 s frames is due at frame 10 (float sums may land on 11).
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_GE(frames[0], 10);
  EXPECT_LE(frames[0], 11);
  EXPECT_EQ(frames[1], frames[0] + 2);
  // NextFrame resumes before the frame's end, so the end-of-frame wait is met in that same frame
  // and the count does not move.
  EXPECT_EQ(frames[2], frames[1]);
}

TEST_F(Fixture, NestedRoutineRunsInsideItsCaller) {
  auto inner = [](std::vector<std::string>& logOut) -> Routine {
    logOut.push_back("inner start");
    co_await NextFrame();
    logOut.push_back("inner end");
  };
  // Holds inner by reference, which works because both lambdas are named locals that live until
  // the test ends, beyond the tick that finishes the routine.
  auto outer = [&inner](std::vector<std::string>& logOut) -> Routine {
    logOut.push_back("outer start");
    co_await inner(logOut);
    logOut.push_back("outer end");
  };
  host->StartCoroutine(outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  // One tick both finishes inner and carries on with outer: returning to the caller costs no extra
  // frame.
  engine.tick(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(Fixture, RoutineStopsWhenObjectDeactivatedOrDestroyed) {
  int steps = 0;
  auto counter = [](int& stepsOut) -> Routine {
    for (;;) {
      ++stepsOut;
      co_await NextFrame();
    }
  };
  host->StartCoroutine(counter(steps));
  engine.tick(0.016f);
  EXPECT_EQ(steps, 2);
  host->gameObject()->SetActive(false);
  engine.tick(0.016f);
  host->gameObject()->SetActive(true);
  engine.tick(0.016f);
  EXPECT_EQ(steps, 2);
  // Deactivating removed the routine rather than pausing it, so activating again has nothing to
  // resume. Steps stays at 2, one from the start and one from the first tick.
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Fixture, DestroyedOwnerFreesCapturedState) {
  auto alive = std::make_shared<int>(1);
  std::weak_ptr<int> watch = alive;
  auto holdsIt = [](std::shared_ptr<int> p) -> Routine {
    co_await WaitForSeconds(100);
    ++*p;
  };
  // Moving the pointer in leaves the routine's frame as the sole owner, so watch expires when that
  // frame is freed. The 100 s wait cannot end in two short ticks, so finishing normally cannot be
  // the cause.
  host->StartCoroutine(holdsIt(std::move(alive)));
  EXPECT_FALSE(watch.expired());
  Destroy(host->gameObject());
  engine.tick(0.016f);
  engine.tick(0.016f);
  EXPECT_TRUE(watch.expired());
}

TEST_F(Fixture, WaitUntilChecksEveryFrame) {
  bool flag = false, done = false;
  auto r = [](bool& flagOut, bool& doneOut) -> Routine {
    co_await WaitUntil([&flagOut] { return flagOut; });
    doneOut = true;
  };
  host->StartCoroutine(r(flag, done));
  engine.tick(0.016f);
  EXPECT_FALSE(done);
  flag = true;
  engine.tick(0.016f);
  EXPECT_TRUE(done);
}

TEST_F(Fixture, StopByHandle) {
  int steps = 0;
  auto r = [](int& stepsOut) -> Routine {
    for (;;) {
      ++stepsOut;
      co_await NextFrame();
    }
  };
  RoutineHandle h = host->StartCoroutine(r(steps));
  EXPECT_TRUE(h.running());
  host->StopCoroutine(h);
  engine.tick(0.016f);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(h.running());
}

TEST_F(Fixture, RepeatingTimerCatchesUpOnALongFrame) {
  std::vector<double> at;
  host->InvokeRepeating([&] { at.push_back(Time::time()); }, 0.1f, 0.1f);
  engine.tick(0.05f);
  EXPECT_TRUE(at.empty());
  engine.tick(0.30f);  // t = 0.35: due at 0.1, 0.2, 0.3
  EXPECT_EQ(at.size(), 3u);
  // Due times stay on the 0.1 s grid. Counted from the late tick at 0.35, the next call would be
  // due at 0.45 and the size would still be 3.
  engine.tick(0.05f);  // t = 0.40
  EXPECT_EQ(at.size(), 4u);
}

TEST_F(Fixture, InvokeOnceAndCancel) {
  int once = 0, cancelled = 0;
  host->Invoke([&] { ++once; }, 0.2f);
  for (int i = 0; i < 10; ++i) engine.tick(0.1f);
  EXPECT_EQ(once, 1);
  host->InvokeRepeating([&] { ++cancelled; }, 0.1f, 0.1f);
  EXPECT_TRUE(host->IsInvoking());
  host->CancelInvoke();
  // Left in place, the timer would have come due several times in this half second, so a count of
  // zero shows the cancel.
  engine.tick(0.5f);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(Fixture, TimersDieWithTheirComponent) {
  int n = 0;
  host->InvokeRepeating([&] { ++n; }, 0.0f, 0.1f);
  engine.tick(0.1f);
  int before = n;
  // Removes the object at once, so host dangles from here on and the rest of the test uses just n
  // and the engine.
  DestroyImmediate(host->gameObject());
  engine.tick(1.0f);
  EXPECT_EQ(n, before);
}

TEST_F(Fixture, ClocksAndTimeScale) {
  engine.timeScale = 0.5f;
  engine.tick(0.2f);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(engine.unscaledDeltaTime(), 0.2f);
  EXPECT_NEAR(engine.time(), 0.1, 1e-6);
  EXPECT_NEAR(engine.unscaledTime(), 0.2, 1e-6);
  EXPECT_EQ(engine.frameCount(), 1);
}

}  // namespace
}  // namespace ss
