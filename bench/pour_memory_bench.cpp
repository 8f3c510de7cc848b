// Resident memory of the process while pour-demo pours 1,500 frames by its autoplay
// script, headless: sampled after frame 300 and after frame 1,500, with the growth per
// frame in between and the GPU memory the device counts at the end. Arg 1 is EGL
// surfaceless on llvmpipe (the driver's memory shows in the process), arg 0 the null
// device, i.e. the simulation and our side of the renderer alone. Its own program, so the
// figures start from a fresh process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/gl/DeviceFactory.h"
#include "platform/render/Graphics.h"
#include "support/PourDemoRun.h"

namespace ss {
namespace {

// Resident set size in bytes, from /proc/self/statm (the second field counts pages).
double ResidentBytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_PourResidentMemory(benchmark::State& state) {
  constexpr int kFrames = 1500, kWarmUp = 300;
  constexpr double kMB = 1024.0 * 1024.0;
  double at300 = 0, at1500 = 0, seconds = 0;
  GpuMemory gpu;
  bool real = false;
  for (auto _ : state) {
    HeadlessGraphics hg = CreateHeadlessDevice(state.range(0) ? DeviceChoice::Auto : DeviceChoice::Null);
    real = hg.device->backend() != GfxBackend::Null;
    // Half the reference size, as the shop frame benchmark: llvmpipe's fill stays honest
    // and the run short.
    std::chrono::steady_clock::time_point start;
    test::PlayPourDemo(std::move(hg.device), 540, 960, kFrames, [&](int frame, Graphics& graphics) {
      if (frame == 0) start = std::chrono::steady_clock::now();
      if (frame == kWarmUp) at300 = ResidentBytes();
      if (frame == kFrames) {
        at1500 = ResidentBytes();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gpu = graphics.device().memory();
      }
    });
  }
  state.counters["rss_mb_300"] = at300 / kMB;
  state.counters["rss_mb_1500"] = at1500 / kMB;
  state.counters["kb_per_frame"] = (at1500 - at300) / 1024.0 / (kFrames - kWarmUp);
  state.counters["gpu_mb"] = static_cast<double>(gpu.total()) / kMB;
  state.counters["retained_kb"] = static_cast<double>(gpu.retainedBytes) / 1024.0;
  state.counters["ms_per_frame"] = seconds * 1000.0 / kFrames;
  state.counters["gl"] = real ? 1 : 0;
}
// The GL run first, so its figures are not those of a heap the null run grew.
BENCHMARK(BM_PourResidentMemory)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();
