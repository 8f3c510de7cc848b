// Cost of a particle effect of about 500 live particles per frame: the step (emission,
// motion, deaths) and the quads it hands the renderer, for a world effect (camera-facing
// quads) and for one in a canvas (quads into the UI batch). Confetti every part of the
// simulation uses: tumble, sway, spin, drag, gravity, fades. Reported per frame and per
// particle, with the heap allocations per frame, which must be zero once the pool is made.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/effects/EffectPresets.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiBuild.h"

namespace {

using namespace ss;

constexpr float kFrame = 1.0f / 60;

// A fountain that keeps about 500 pieces alive: 500 a second, living about a second.
void Fountain(ParticleEffect& fx) {
  const Color palette[] = {Color::Hex("FF6F61"), Color::Hex("4FC3F7"), Color::Hex("FFC93C"), Color::Hex("7C4DFF")};
  effects::Confetti(fx, palette, 0, Vector3(0, 1, 0), 30, 1);
  fx.maxParticles = 700;
  fx.loop = true;
  fx.rate = 500;
  fx.duration = 1;
  fx.lifetime = {0.8f, 1.2f};
  fx.Play();
  for (int i = 0; i < 120; ++i) fx.Simulate(kFrame);  // warm: the fountain is full
}

void Report(benchmark::State& state, const ParticleEffect& fx, std::uint64_t allocations) {
  const double particles = static_cast<double>(fx.liveCount());
  state.counters["particles"] = particles;
  state.counters["per_particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * particles,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_WorldEffectFrame(benchmark::State& state) {
  Log::SetConsole(false);
  Engine engine;
  GameObject* o = GameObject::Create("fountain");
  auto* fx = o->AddComponent<ParticleEffect>();
  Fountain(*fx);
  const std::uint64_t before = gAllocations.load();
  for (auto _ : state) {
    fx->Simulate(kFrame);
    auto quads = fx->PrepareWorldQuads();
    benchmark::DoNotOptimize(quads.data());
  }
  Report(state, *fx, gAllocations.load() - before);
}
BENCHMARK(BM_WorldEffectFrame)->Unit(benchmark::kMicrosecond);

void BM_CanvasEffectFrame(benchmark::State& state) {
  Log::SetConsole(false);
  Engine engine;
  Canvas* canvas = ui::CreateCanvas("canvas");
  RectTransform* rect = ui::CreateRect("fountain", canvas->gameObject(), {0, 0});
  auto* fx = rect->gameObject()->AddComponent<ParticleEffect>();
  Fountain(*fx);
  Batch2D batch;
  UiPaint paint;
  paint.batch = &batch;
  paint.canvasToPixels = {1, 0, 0, -1, 540, 960};
  for (int i = 0; i < 120; ++i) {  // the batch's own lists grow to the fullest frame
    fx->Simulate(kFrame);
    batch.Begin(1080, 1920);
    fx->Draw(*rect, paint);
  }
  const std::uint64_t before = gAllocations.load();
  for (auto _ : state) {
    fx->Simulate(kFrame);
    batch.Begin(1080, 1920);
    fx->Draw(*rect, paint);
    benchmark::DoNotOptimize(batch.vertices().data());
  }
  Report(state, *fx, gAllocations.load() - before);
}
BENCHMARK(BM_CanvasEffectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
