// Cost of the tween step: 5,000 running tweens (a third each moving, scaling and tweening
// a plain float), advanced as the frame's step 7 does. Reported per tween per frame;
// the budget is 60 ns on a phone-class CPU. Also counts heap allocations per frame,
// which must stay at zero while tweens only advance.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

// Counting replacement of the global allocator. GCC cannot tell the replaced pair is
// matched once it inlines them, hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Scene {
  Engine engine;
  std::vector<float> values;

  explicit Scene(int count, bool sequences) : values(static_cast<std::size_t>(count), 0.0f) {
    for (int i = 0; i < count; ++i) {
      GameObject* go = GameObject::Create("item");
      Transform& t = go->transform();
      // Endless yoyo loops of different lengths keep every tween running and spread over
      // all phases of its curve.
      float seconds = 0.5f + 0.001f * static_cast<float>(i % 997);
      if (sequences) {
        Tweens::NewSequence(go)
            .Append(Tweens::Scale(t, 0.8f, seconds))
            .Append(Tweens::Scale(t, 1.05f, seconds))
            .Append(Tweens::Scale(t, 1.0f, seconds * 0.25f))
            .SetLoops(-1);
        continue;
      }
      Tween tween;
      switch (i % 3) {
        case 0:
          tween = Tweens::MoveLocal(t, Vector3(1, 2, 3), seconds);
          break;
        case 1:
          tween = Tweens::Scale(t, Vector3(2, 2, 2), seconds).SetEase(Ease::OutBack);
          break;
        default: {
          float* v = &values[static_cast<std::size_t>(i)];
          tween = Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, seconds).SetEase(Ease::InOutSine);
          break;
        }
      }
      tween.SetLoops(-1, LoopType::Yoyo);
    }
    engine.tick(kFrame);  // first step: start values taken
  }
};

void Report(benchmark::State& state, int count, long allocations) {
  state.SetItemsProcessed(state.iterations() * count);
  // Seconds per tween per frame, shown with an SI prefix ("38n" = 38 ns).
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// The tween step alone.
void BM_TweenStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, false);
  TweenManager& tweens = TweenManager::Get();
  long before = gAllocations.load();
  for (auto _ : state) tweens.Advance(kFrame, kFrame);
  Report(state, count, gAllocations.load() - before);
}
BENCHMARK(BM_TweenStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A whole engine frame whose only work is tweens: the step plus the frame's fixed cost.
void BM_EngineFrameWithTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, false);
  long before = gAllocations.load();
  for (auto _ : state) scene.engine.tick(kFrame);
  Report(state, count, gAllocations.load() - before);
}
BENCHMARK(BM_EngineFrameWithTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Breathing-style sequences (three steps, endless): per sequence per frame.
void BM_SequenceStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, true);
  TweenManager& tweens = TweenManager::Get();
  long before = gAllocations.load();
  for (auto _ : state) tweens.Advance(kFrame, kFrame);
  Report(state, count, gAllocations.load() - before);
}
BENCHMARK(BM_SequenceStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();
