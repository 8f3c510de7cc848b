// The game scene's costs: loading a level (the scene built, the controller's start
// sequence and level loading with both target pictures rendered) on the null device and
// on llvmpipe, and a late frame of the whole scene while pouring (3,000 particles resting
// in the cone, every component and the UI) on the null device, with the heap allocations
// of a frame: on average, in frames that neither rebuild a skin nor emit a drop, and in
// frames that emit a drop without a rebuild.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "content/DevScenes.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/store/SaveStore.h"
#include "skin/CreamSkin.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A data directory of the benchmark's own, so every load is level 1 of a first launch.
class ScratchData {
 public:
  ScratchData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "softserve-bench-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) dir_ = made;
    Files::SetDataDir(dir_);
    SaveStore::ResetDefault();
  }
  ~ScratchData() {
    SaveStore::ResetDefault();
    Files::SetDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

gameManager* Controller() {
  GameObject* manager = GameObject::FindWithTag("manager");
  return manager ? manager->GetComponent<gameManager>() : nullptr;
}

// The engine at the reference portrait size with input, drawing through the attached
// graphics, and the game scene loaded with its first frame run (the controller's start
// sequence loads the level then).
void StartGameScene(Engine& engine) {
  engine.screenWidth = 1080;
  engine.screenHeight = 1920;
  engine.module<InputModule>();
  Graphics::AttachTo(engine);
  RegisterGameScene();
  engine.LoadSceneNow("game");
  engine.tick(kFrame);
}

// Arg 0: the null device (our side alone); arg 1: EGL surfaceless on llvmpipe. Each
// iteration loads the scene again, as the game does for every level, and runs its first
// frame, in which the controller's start sequence loads the level and renders the target
// camera twice; the screen is at the reference size.
void BM_LevelLoad(benchmark::State& state) {
  LogCapture quiet;
  ScratchData data;
  HeadlessGraphics hg = CreateHeadlessDevice(state.range(0) ? DeviceChoice::Auto : DeviceChoice::Null);
  if (state.range(0) && hg.device->backend() == GfxBackend::Null) {
    state.SkipWithError("no EGL surfaceless display");
    return;
  }
  state.SetLabel(hg.device->description());
  auto graphics = std::make_unique<Graphics>(std::move(hg.device));
  graphics->UseOffscreenScreen(1080, 1920);
  {
    Engine engine;
    // The first load of a process also reads the target models from disk, once.
    StartGameScene(engine);
    double buildSeconds = 0, startSeconds = 0;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.LoadSceneNow("game");
      const auto t1 = std::chrono::steady_clock::now();
      engine.tick(kFrame);
      const auto t2 = std::chrono::steady_clock::now();
      buildSeconds += std::chrono::duration<double>(t1 - t0).count();
      startSeconds += std::chrono::duration<double>(t2 - t1).count();
      if (gameManager* gm = Controller(); !gm || !gm->Targets) state.SkipWithError("the level did not load");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = buildSeconds * 1e3 / n;
    state.counters["first_frame_ms"] = startSeconds * 1e3 / n;
  }
  graphics.reset();
}
BENCHMARK(BM_LevelLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Level 4 (the tall tower) poured with its first tap through the controller, on a stack
// made long enough that the machine does not finish: once 3,000 drops rest in the cone,
// each iteration is one more frame of the whole scene while the pour goes on.
void BM_PouringFrame(benchmark::State& state) {
  LogCapture quiet;
  ScratchData data;
  SaveStore::Default().SaveInt("level", 4);
  Graphics graphics(CreateHeadlessDevice(DeviceChoice::Null).device);
  graphics.UseOffscreenScreen(1080, 1920);
  Engine engine;
  StartGameScene(engine);
  gameManager* gm = Controller();
  CreamDispenser* d = gm ? gm->dispenerScript.get() : nullptr;
  CreamMachine* machine = d ? d->creamMachineScript.get() : nullptr;
  if (!machine) {
    state.SkipWithError("the game scene has no dispenser");
    return;
  }
  // Forty turns of the tower's first width, then the rest of its own stack: the pour
  // stays on the lower turns, as a level's first minute does.
  auto radii = std::make_shared<std::vector<float>>(40, machine->stackRadii->front());
  radii->insert(radii->end(), machine->stackRadii->begin(), machine->stackRadii->end());
  machine->stackRadii = radii;
  gm->startPouring(0);
  auto particles = [&] {
    std::size_t n = 0;
    for (const auto& s : d->strands) n += s->Particles.size();
    return n;
  };
  auto builds = [&] {
    std::int64_t n = 0;
    if (CreamRenderer* r = d->creamRenderer.get())
      for (const auto& skin : r->creamSkins)
        if (const CreamSkin* s = skin.get()) n += s->buildCount();
    return n;
  };
  while (particles() < 3000 && !machine->iceCreamCompleted) engine.tick(kFrame);
  for (int i = 0; i < 60; ++i) engine.tick(kFrame);  // the last drops land and rest

  std::uint64_t quietFrames = 0, quietAllocations = 0, dropFrames = 0, dropAllocations = 0, frames = 0,
                allAllocations = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::int64_t b = builds();
    const std::size_t p = particles();
    const std::uint64_t a = gAllocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    engine.tick(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::uint64_t made = gAllocations.load(std::memory_order_relaxed) - a;
    allAllocations += made;
    ++frames;
    if (builds() == b && particles() == p) {
      ++quietFrames;
      quietAllocations += made;
    } else if (builds() == b) {
      ++dropFrames;
      dropAllocations += made;
    }
  }
  if (machine->iceCreamCompleted) state.SkipWithError("the machine finished during the measurement");
  state.counters["frame_us"] = frames ? seconds * 1e6 / static_cast<double>(frames) : 0;
  state.counters["particles"] = static_cast<double>(particles());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allAllocations) / static_cast<double>(frames) : 0;
  state.counters["allocs_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0;
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  // A frame that emits a drop makes its object (the particle and its components).
  state.counters["allocs_drop_frame"] =
      dropFrames ? static_cast<double>(dropAllocations) / static_cast<double>(dropFrames) : 0;
}
BENCHMARK(BM_PouringFrame)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();
