// Frame-loop costs: empty updates per component, and copying / destroying templates.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

class Empty : public Component {
  SS_COMPONENT(Empty)
 protected:
  // The clobber acts as a compiler barrier and does no work of its own, so the measured time is
  // the engine's cost of reaching each update.
  void Update() override { benchmark::ClobberMemory(); }
};

class Pointer : public Component {
  SS_COMPONENT(Pointer)
 public:
  Ref<GameObject> child;
};

void BM_TickEmptyUpdates(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Empty>();
  engine.tick(0.016f);  // everything started
  for (auto _ : state) engine.tick(0.016f);
  // An inverted rate is elapsed time divided by the count, in seconds: 100 ticks of 5,000
  // components taking 5 ms give 5 ms / 500,000, printed as 10n.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickEmptyUpdates)->Arg(5000)->Unit(benchmark::kMicrosecond);

// 1,000 copies of a five-object template made and destroyed per frame.
void BM_InstantiateDestroy(benchmark::State& state) {
  Engine engine;
  auto* tmpl = GameObject::Create("template");
  tmpl->SetActive(false);
  GameObject* last = tmpl;
  // Each part hangs under the previous one, so the template is a chain five deep and not a flat
  // group.
  for (int i = 0; i < 4; ++i) last = GameObject::Create("part", last);
  auto* p = tmpl->AddComponent<Pointer>();
  // The reference stays within the template, pointing from its root to its deepest part.
  p->child = last;
  const int copies = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < copies; ++i) Destroy(Instantiate(tmpl));
    // Ticking inside the timed loop charges the engine's frame work after the destroys to the
    // copies.
    engine.tick(0.016f);
  }
  // The 1e-6 turns seconds into microseconds: 10 iterations of 1,000 copies count as 0.01, so 0.02
  // s reads as 2.
  state.counters["us_per_copy"] = benchmark::Counter(static_cast<double>(state.iterations()) * copies * 1e-6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateDestroy)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();
