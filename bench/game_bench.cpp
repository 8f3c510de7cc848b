// The game scene's costs on the null device (our side alone) and on llvmpipe:
//
// - BM_LevelLoad: loading a level (the scene built, the controller's start sequence and
//   level loading with both target pictures rendered).
// - BM_GamePouringFrame: a late frame of the pouring screen (level 4 poured with its first
//   tap until 3,000 drops rest in the cone, the pour held so the dispenser keeps turning):
//   every component, the renderer and the UI.
// - BM_GameHomeFrame: a frame of the home screen after a level (level 1 played by the
//   autoplay bot, then the next level's home screen with its breathing buttons and shines).
//
// Both frame benchmarks report the heap allocations of a frame as counters
// (allocs_per_frame; the pour also splits them into frames that neither rebuild a skin nor
// emit a drop, and frames that emit a drop without a rebuild: a drop is a new object).
//
// Instructions per frame come from callgrind: the binary's callgrind mode sets the scene up
// uninstrumented, then runs N frames between CALLGRIND_START_INSTRUMENTATION and
// CALLGRIND_STOP_INSTRUMENTATION and prints the frame count, so instructions per frame =
// the Ir total / N:
//
//   valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=pour.out
//       build/release/bench/bench_game_bench --callgrind=pour --frames=600     (one line)
//   callgrind_annotate pour.out | head      (Ir of the 600 frames; per frame = Ir / 600)
//
// --callgrind=home measures the home screen the same way. The mode prints
// "callgrind: <screen> frames=<N> allocations=<A>" on its last line.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <valgrind/callgrind.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "content/AutoplayRun.h"
#include "content/DevScenes.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunControl.h"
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

// The pouring screen on the null device: level 4 (the tall tower) poured with its first
// tap through the controller, on a stack made long enough that the machine does not
// finish, until 3,000 drops rest in the cone. Every frame after that is one of the whole
// scene while the pour goes on.
class PouringScreen {
 public:
  PouringScreen() : graphics_(CreateHeadlessDevice(DeviceChoice::Null).device) {
    SaveStore::Default().SaveInt("level", 4);
    graphics_.UseOffscreenScreen(1080, 1920);
    StartGameScene(engine_);
    gameManager* gm = Controller();
    dispenser_ = gm ? gm->dispenerScript.get() : nullptr;
    machine_ = dispenser_ ? dispenser_->creamMachineScript.get() : nullptr;
    if (!machine_) return;
    // Forty turns of the tower's first width, then the rest of its own stack: the pour
    // stays on the lower turns, as a level's first minute does.
    auto radii = std::make_shared<std::vector<float>>(40, machine_->stackRadii->front());
    radii->insert(radii->end(), machine_->stackRadii->begin(), machine_->stackRadii->end());
    machine_->stackRadii = radii;
    gm->startPouring(0);
    while (particles() < 3000 && !machine_->iceCreamCompleted) engine_.tick(kFrame);
    for (int i = 0; i < 60; ++i) engine_.tick(kFrame);  // the last drops land and rest
  }
  // Why the scene cannot be measured, or null.
  const char* problem() const {
    if (!machine_) return "the game scene has no dispenser";
    if (machine_->iceCreamCompleted) return "the machine finished";
    return nullptr;
  }
  void Frame() { engine_.tick(kFrame); }
  std::size_t particles() const {
    std::size_t n = 0;
    for (const auto& s : dispenser_->strands) n += s->Particles.size();
    return n;
  }
  std::int64_t builds() const {
    std::int64_t n = 0;
    if (CreamRenderer* r = dispenser_->creamRenderer.get())
      for (const auto& skin : r->creamSkins)
        if (const CreamSkin* s = skin.get()) n += s->buildCount();
    return n;
  }

 private:
  LogCapture quiet_;
  ScratchData data_;
  Graphics graphics_;
  Engine engine_;
  CreamDispenser* dispenser_ = nullptr;  // the scene's, alive as long as engine_
  CreamMachine* machine_ = nullptr;
};

void BM_GamePouringFrame(benchmark::State& state) {
  PouringScreen screen;
  if (const char* why = screen.problem()) {
    state.SkipWithError(why);
    return;
  }
  std::uint64_t quietFrames = 0, quietAllocations = 0, dropFrames = 0, dropAllocations = 0, frames = 0,
                allAllocations = 0, buildFrames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::int64_t b = screen.builds();
    const std::size_t p = screen.particles();
    const std::uint64_t a = gAllocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    screen.Frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::uint64_t made = gAllocations.load(std::memory_order_relaxed) - a;
    allAllocations += made;
    ++frames;
    const bool built = screen.builds() != b;
    buildFrames += built ? 1 : 0;
    if (!built && screen.particles() == p) {
      ++quietFrames;
      quietAllocations += made;
    } else if (!built) {
      ++dropFrames;
      dropAllocations += made;
    }
  }
  if (const char* why = screen.problem()) state.SkipWithError(why);
  auto per = [](std::uint64_t n, std::uint64_t d) { return d ? static_cast<double>(n) / static_cast<double>(d) : 0.0; };
  state.counters["frame_us"] = frames ? seconds * 1e6 / static_cast<double>(frames) : 0;
  state.counters["particles"] = static_cast<double>(screen.particles());
  state.counters["allocs_per_frame"] = per(allAllocations, frames);
  state.counters["allocs_quiet_frame"] = per(quietAllocations, quietFrames);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  // A frame that emits a drop makes its object (the particle and its components).
  state.counters["allocs_drop_frame"] = per(dropAllocations, dropFrames);
  state.counters["build_frames"] = static_cast<double>(buildFrames);
}
BENCHMARK(BM_GamePouringFrame)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The home screen after a level on the null device: the autoplay bot plays level 1 from a
// first launch, the game reloads for level 2, and its home screen stays (the bot of the
// new scene only ends the run). Frames are measured once the screen's pop-ins are over.
class HomeScreen {
 public:
  HomeScreen() : graphics_(CreateHeadlessDevice(DeviceChoice::Null).device) {
    RunControl::Reset();
    AutoplayRun::Reset();
    LaunchOptions options;
    options.headless = true;
    options.autoplayLevels = 1;
    LaunchOptions::SetCurrent(options);
    graphics_.UseOffscreenScreen(1080, 1920);
    StartGameScene(engine_);
    while (!RunControl::ExitRequested() && engine_.frameCount() < 60 * 600) engine_.tick(kFrame);
    LaunchOptions::SetCurrent(LaunchOptions{});
    for (int i = 0; i < 180; ++i) engine_.tick(kFrame);
    gameManager* gm = Controller();
    level_ = gm ? gm->level : 0;
  }
  ~HomeScreen() {
    AutoplayRun::Reset();
    RunControl::Reset();
    gameManager::Instance = nullptr;
  }
  const char* problem() const {
    if (RunControl::ExitRequested().value_or(1) != 0) return "the bot did not play level 1";
    if (level_ < 2) return "the home screen is not the next level's";
    gameManager* gm = Controller();
    if (!gm || gm->gameStarted) return "the home screen is not showing";
    return nullptr;
  }
  void Frame() { engine_.tick(kFrame); }
  int level() const { return level_; }

 private:
  LogCapture quiet_;
  ScratchData data_;
  Graphics graphics_;
  Engine engine_;
  int level_ = 0;
};

void BM_GameHomeFrame(benchmark::State& state) {
  HomeScreen screen;
  if (const char* why = screen.problem()) {
    state.SkipWithError(why);
    return;
  }
  std::uint64_t frames = 0, allocations = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::uint64_t a = gAllocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    screen.Frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocations += gAllocations.load(std::memory_order_relaxed) - a;
    ++frames;
  }
  if (const char* why = screen.problem()) state.SkipWithError(why);
  state.counters["frame_us"] = frames ? seconds * 1e6 / static_cast<double>(frames) : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  state.counters["level"] = screen.level();
}
BENCHMARK(BM_GameHomeFrame)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// --callgrind=pour|home [--frames=N]: the screen set up uninstrumented, then N frames
// (600 unless given) under instrumentation.
template <class Screen>
int CallgrindFrames(const char* name, long frames) {
  Screen screen;
  if (const char* why = screen.problem()) {
    std::fprintf(stderr, "callgrind: %s\n", why);
    return 1;
  }
  const std::uint64_t a = gAllocations.load(std::memory_order_relaxed);
  CALLGRIND_START_INSTRUMENTATION;
  for (long i = 0; i < frames; ++i) screen.Frame();
  CALLGRIND_STOP_INSTRUMENTATION;
  const std::uint64_t made = gAllocations.load(std::memory_order_relaxed) - a;
  if (const char* why = screen.problem()) {
    std::fprintf(stderr, "callgrind: %s\n", why);
    return 1;
  }
  std::printf("callgrind: %s frames=%ld allocations=%llu\n", name, frames, static_cast<unsigned long long>(made));
  return 0;
}

int CallgrindMode(std::string_view screen, long frames) {
  if (frames <= 0 || frames > 1000000) {
    std::fprintf(stderr, "bench_game_bench: --frames must be 1 to 1000000\n");
    return 2;
  }
  if (screen == "pour") return CallgrindFrames<PouringScreen>("pour", frames);
  if (screen == "home") return CallgrindFrames<HomeScreen>("home", frames);
  std::fprintf(stderr, "bench_game_bench: --callgrind takes pour or home, not \"%.*s\"\n",
               static_cast<int>(screen.size()), screen.data());
  return 2;
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  std::string_view screen;
  long frames = 600;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--callgrind=")) {
      screen = arg.substr(std::strlen("--callgrind="));
    } else if (arg.starts_with("--frames=")) {
      char* end = nullptr;
      frames = std::strtol(argv[i] + std::strlen("--frames="), &end, 10);
      if (!end || *end != '\0') frames = -1;
    }
  }
  if (!screen.empty()) return ss::CallgrindMode(screen, frames);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
