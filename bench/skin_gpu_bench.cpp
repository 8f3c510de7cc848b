// BM_GrowingStrandRebuildGpu/<n>: the growing strand of skin_bench's
// BM_GrowingStrandRebuild, rebuilt and uploaded through GL (EGL surfaceless; llvmpipe
// where there is no GPU) instead of the null device. Its own program: skin_bench counts
// allocations by replacing operator new, which neither a GL driver loaded into the
// process nor valgrind survive.
//
// --callgrind-rebuild N: the instruction count of rebuilding the null-device strand of N
// particles (see the top of skin_bench.cpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "GrowingStrand.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

void BM_GrowingStrandRebuildGpu(benchmark::State& state) {
  LogCapture quiet;
  bench::GrowingStrand strand(static_cast<int>(state.range(0)), DeviceChoice::Auto);
  if (strand.graphics->device().backend() == GfxBackend::Null) {
    state.SkipWithError("no GL context on this machine");
    return;
  }
  std::int64_t reskinned = 0;
  std::size_t uploaded = 0;
  for (auto _ : state) {
    strand.Rebuild();
    reskinned += strand.skin->lastBuildParticles();
    uploaded += strand.graphics->lastFrameStats().bufferBytesUploaded;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["particles_reskinned"] = static_cast<double>(reskinned) / iterations;
  state.counters["upload_bytes"] = static_cast<double>(uploaded) / iterations;
}
BENCHMARK(BM_GrowingStrandRebuildGpu)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMicrosecond);

// --callgrind-rebuild N: set the strand up uninstrumented, then 10 rebuilds under
// instrumentation (see the top of this file).
int CallgrindRebuild(const char* countText) {
  char* end = nullptr;
  const long count = std::strtol(countText, &end, 10);
  if (!end || *end != '\0' || count < bench::kFalling + 2 || count > 1000000) {
    std::fprintf(stderr, "--callgrind-rebuild: particle count '%s' must be a whole number in [%d, 1000000]\n",
                 countText, bench::kFalling + 2);
    return 2;
  }
  LogCapture quiet;
  bench::GrowingStrand strand(static_cast<int>(count), DeviceChoice::Null);
  constexpr int kRebuilds = 10;
  std::int64_t reskinned = 0;
  CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < kRebuilds; ++i) {
    strand.Rebuild();
    reskinned += strand.skin->lastBuildParticles();
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("callgrind-rebuild: %ld particles, %d rebuilds, %.1f particles re-skinned per rebuild\n", count,
              kRebuilds, static_cast<double>(reskinned) / kRebuilds);
  return 0;
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--callgrind-rebuild") return ss::CallgrindRebuild(argv[i + 1]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
