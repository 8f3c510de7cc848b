// Cream skin rebuild speed: whole builds (skeleton to filled mesh) for strands of several
// sizes and the per-frame cost of the skins of a poured level. bench/peer/tube.mjs runs a peer tube
// builder over the same polylines and compares per vertex; the share of the machine's write
// rate a build reaches is bench_skin_peer_server's, which counts the bytes a steady-state
// build really writes against a warm fill of the same size.
//
// BM_GrowingStrandRebuild/<n>: one strand of n particles whose last 20 are still falling,
// through the game's own path: CreamRenderer hands the positions over, CreamSkin rebuilds,
// Graphics uploads to the null device. Time is per rebuild (hand-over, build and upload);
// the counters say how many particles the build re-skinned and how many bytes went up.
// bench/skin_gpu_bench.cpp times the same through GL (EGL surfaceless; llvmpipe here).
//
// Instruction count of one such rebuild, without the set-up around it (bench_skin_gpu_bench
// has the mode: this program's allocation counter does not run under valgrind):
//   valgrind --tool=callgrind --instr-atstart=no build/release/bench/bench_skin_gpu_bench --callgrind-rebuild 16000
// Instrumentation is on only around 10 rebuilds; the count per rebuild is callgrind's
// "Collected" total divided by 10 (the program prints the particles re-skinned).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GrowingStrand.h"
#include "core/CreamDispenser.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "platform/core/Engine.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "skin/CreamSkin.h"
#include "skin/CreamSkinBuilder.h"

namespace ss {
namespace {

void BM_SkinRebuild(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int sides = static_cast<int>(state.range(1));
  const std::vector<Vector3> particles = bench::PouredSpiral(count);
  CreamSkinBuilder builder;
  CreamSkinShape shape;
  shape.sides = sides;
  shape.radius = 0.075f;
  const Matrix4x4 localToWorld = Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity(), Vector3::one());
  const Matrix4x4 worldToLocal = localToWorld.inverse();
  MeshPtr mesh = builder.Generate(shape, particles, localToWorld, worldToLocal, nullptr);
  mesh = builder.Generate(shape, particles, localToWorld, worldToLocal, std::move(mesh));
  const std::uint64_t allocationsBefore = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    mesh = builder.Generate(shape, particles, localToWorld, worldToLocal, std::move(mesh));
    benchmark::DoNotOptimize(mesh->vertices().data());
  }
  state.counters["allocs_per_build"] =
      static_cast<double>(gAllocations.load(std::memory_order_relaxed) - allocationsBefore) /
      static_cast<double>(state.iterations());
  const double vertices = mesh->vertexCount();
  const double quads = static_cast<double>(mesh->GetIndices(0).size()) / 4.0;
  const double bytes = vertices * 32.0 + quads * 16.0;
  state.counters["vertices"] = vertices;
  state.counters["rings"] = static_cast<double>(builder.assembler().ropeRings().size());
  state.counters["vertices_per_s"] = benchmark::Counter(vertices, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes_per_s"] = benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SkinRebuild)->ArgsProduct({{500, 2000, 8000}, {8, 16}})->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// A poured level at rest: 12 strands of 250 settled particles (8 sides) and one strand
// still growing by a particle a frame (400 to 800 particles, rebuilt every 10 frames). Each iteration is 10 frames of
// the engine with the renderer's hand-over mimicked (positions rewritten in place every frame); the reported time is
// per frame.
void BM_PouredLevelFrame(benchmark::State& state) {
  LogCapture quiet;
  Engine engine;
  std::vector<CreamSkin*> skins;
  std::vector<std::vector<Vector3>> strands;
  const std::vector<Vector3> spiral = bench::PouredSpiral(12 * 250 + 800);
  for (int s = 0; s < 13; ++s) {
    GameObject* go = GameObject::Create("strand");
    go->AddComponent<MeshFilter>();
    CreamSkin* skin = go->AddComponent<CreamSkin>();
    skin->sides = 8;
    skin->radius = 0.075f;
    skin->particles.reserve(1000);
    skins.push_back(skin);
    auto first = spiral.begin() + s * 250;
    strands.emplace_back(first, first + (s < 12 ? 250 : 400));
    strands.back().reserve(1000);
    engine.tick(1.0f / 60);  // created on different frames, so rebuilds are staggered
  }
  std::size_t growAt = 12 * 250 + 400;
  auto frame = [&] {
    // The growing strand runs from 400 to 800 particles, then starts over as a new pour
    // would, so it keeps growing however long the benchmark runs.
    if (strands[12].size() >= 800) {
      strands[12].resize(400);
      growAt = 12 * 250 + 400;
    }
    strands[12].push_back(spiral[growAt++]);
    for (std::size_t s = 0; s < skins.size(); ++s) skins[s]->particles.assign(strands[s].begin(), strands[s].end());
    engine.tick(1.0f / 60);
  };
  for (int i = 0; i < 30; ++i) frame();

  std::uint64_t framesWithoutBuild = 0, allocationsWithoutBuild = 0, frames = 0;
  double seconds = 0;
  auto totalBuilds = [&] {
    std::int64_t n = 0;
    for (auto* s : skins) n += s->buildCount();
    return n;
  };
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < 10; ++f) {
      std::int64_t builds = totalBuilds();
      std::uint64_t allocations = gAllocations.load(std::memory_order_relaxed);
      frame();
      if (totalBuilds() == builds) {
        ++framesWithoutBuild;
        allocationsWithoutBuild += gAllocations.load(std::memory_order_relaxed) - allocations;
      }
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frames += 10;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10);
  state.counters["frame_us"] = frames ? seconds * 1e6 / static_cast<double>(frames) : 0;
  state.counters["allocs_per_frame_without_build"] =
      framesWithoutBuild ? static_cast<double>(allocationsWithoutBuild) / static_cast<double>(framesWithoutBuild) : 0;
  std::int64_t skipped = 0;
  for (auto* s : skins) skipped += s->skippedBuildCount();
  state.counters["skipped_builds"] = static_cast<double>(skipped);
}
BENCHMARK(BM_PouredLevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);


using bench::GrowingStrand;
using bench::kFalling;

void BM_GrowingStrandRebuild(benchmark::State& state) {
  LogCapture quiet;
  const int count = static_cast<int>(state.range(0));
  GrowingStrand strand(count, DeviceChoice::Null);
  const std::int64_t buildsBefore = strand.skin->buildCount();
  std::int64_t reskinned = 0;
  std::size_t uploaded = 0;
  const std::uint64_t allocationsBefore = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    strand.Rebuild();
    reskinned += strand.skin->lastBuildParticles();
    uploaded += strand.graphics->lastFrameStats().bufferBytesUploaded;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["allocs_per_rebuild"] =
      static_cast<double>(gAllocations.load(std::memory_order_relaxed) - allocationsBefore) / iterations;
  state.counters["particles_reskinned"] = static_cast<double>(reskinned) / iterations;
  state.counters["upload_bytes"] = static_cast<double>(uploaded) / iterations;
  state.counters["builds"] = static_cast<double>(strand.skin->buildCount() - buildsBefore) / iterations;
}

BENCHMARK(BM_GrowingStrandRebuild)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMicrosecond);


}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
