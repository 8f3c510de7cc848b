// Start-up on the null device (our side alone), each iteration a cold start: it runs in a
// forked child, so the process-wide caches (the UI font and its atlas, the target models,
// the cone paint) are as empty as in a program just launched, while the files are in the
// page cache as on any second launch. The child reports its own figure through a pipe.
//
// - BM_EngineStartup: the null device, the renderer and the engine with input, the UI font
//   read and the first frame of a screen with one label (its glyphs rasterised into the
//   atlas).
// - BM_GameFirstFrame: what main() does up to the first frame of the game scene on a fresh
//   data directory: the built-in clips and the scenes registered, analytics and the
//   publisher installed, the device, renderer and engine made, the scene built and its
//   first frame run (the controller's start sequence loads level 1 then).
// - BM_GameFirstFrame999: the same on a data directory holding 999 archived creations and a
//   full gallery of 999 entries (written once per run; see BuildFullArchive).
//
// Each reports ms, the median milliseconds of a start, as the counter `ms`.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/DevScenes.h"
#include "persistence/CreationArchive.h"
#include "persistence/GalleryIndex.h"
#include "persistence/SaveKeys.h"
#include "platform/app/LaunchOptions.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/files/Files.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/services/Analytics.h"
#include "platform/services/Publisher.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/UiBuild.h"
#include "services/EventsFile.h"
#include "services/LocalAnalytics.h"
#include "services/LocalPublisher.h"

namespace ss {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1080, kHeight = 1920;

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "softserve-startup-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  return made ? made : "";
}

// Runs `start` in a forked child and returns the seconds it measured, or a negative value
// when the child failed (its exit status) or could not be made.
double InChild(const std::function<double()>& start) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    close(fds[0]);
    Log::SetConsole(false);
    const double seconds = start();
    const bool written = write(fds[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    // No exit handlers: the parent's benchmark state must not be torn down twice.
    _exit(written && seconds >= 0 ? 0 : 1);
  }
  close(fds[1]);
  double seconds = -1;
  if (read(fds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds)) seconds = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds;
}

// Times every iteration in a child and reports the median as `ms`.
void RunColdStarts(benchmark::State& state, const std::function<double()>& start) {
  std::vector<double> ms;
  for (auto _ : state) {
    const double seconds = InChild(start);
    if (seconds < 0) {
      state.SkipWithError("the start failed in the child");
      return;
    }
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1e3);
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["ms"] = ms[ms.size() / 2];
  state.counters["min_ms"] = ms.front();
}

// --- engine and font ---

double EngineStart() {
  const auto t0 = Clock::now();
  HeadlessGraphics hg = CreateHeadlessDevice(DeviceChoice::Null);
  Graphics graphics(std::move(hg.device));
  graphics.UseOffscreenScreen(kWidth, kHeight);
  Engine engine;
  engine.screenWidth = kWidth;
  engine.screenHeight = kHeight;
  engine.module<InputModule>();
  Graphics::AttachTo(engine);
  // The level label of the home screen: a few glyphs at the size the game draws them.
  Canvas* canvas = ui::CreateCanvas("canvas");
  Label* label = ui::CreateLabel("level", canvas->gameObject(), "关卡 12", 64, Color::Hex("5D4037"), {400, 120});
  engine.tick(kFrame);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return label->layoutCount() > 0 ? seconds : -1;
}

void BM_EngineStartup(benchmark::State& state) { RunColdStarts(state, EngineStart); }
BENCHMARK(BM_EngineStartup)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// --- the game scene ---

// main()'s steps up to the first frame, on the data directory given (the shells' order:
// content registered, analytics, the renderer, the engine's modules, the publisher, the
// scene, one frame).
double GameStart(const std::string& dataDir) {
  const auto t0 = Clock::now();
  LaunchOptions options;
  options.dataDir = dataDir;
  options.headless = true;
  ApplyLaunchOptions(options);
  SaveStore::ResetDefault();
  RegisterBuiltinClips();
  RegisterDevScenes();
  RegisterGameScene();
  Analytics::Install(std::make_shared<LocalAnalytics>(EventsFile::Shared()));
  Audio::OpenMuted("bench");
  double seconds = -1;
  {
    HeadlessGraphics hg = CreateHeadlessDevice(DeviceChoice::Null);
    Graphics graphics(std::move(hg.device));
    graphics.UseOffscreenScreen(kWidth, kHeight);
    Engine engine;
    engine.screenWidth = kWidth;
    engine.screenHeight = kHeight;
    EventsFile::Shared()->FlushEveryFrameOf(engine);
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    auto publisher = std::make_shared<LocalPublisher>(LocalPublisher::LoadForLaunch(options), EventsFile::Shared());
    publisher->layer();
    Publisher::Install(std::move(publisher));
    engine.LoadSceneNow("game");
    engine.tick(kFrame);
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!GameObject::FindWithTag("manager")) seconds = -1;
  }
  return seconds;
}

void BM_GameFirstFrame(benchmark::State& state) {
  RunColdStarts(state, [] {
    const std::string dir = MakeTempDir();
    const double seconds = GameStart(dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return seconds;
  });
}
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// --- a data directory at the archive's cap ---

constexpr int kArchived = 999;

// A picture like the ones a finished level stores: the shop wall, a wafer cone and a cream
// swirl, 1024 a side, so its PNG is of a real creation's size.
Texture2D CreationPicture() {
  const int side = GalleryIndex::kPictureSide;
  Texture2D t(side, side, Color::Hex("FFF0F5"));
  const Color wafer = Color::Hex("D9A066"), cream = Color::Hex("FF9EB5"), shade = Color::Hex("E8869C");
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x - side / 2);
      if (y > 560 && std::fabs(dx) < 0.55f * static_cast<float>(960 - y)) {
        t.SetPixel(x, y, ((x / 24 + y / 24) & 1) ? wafer : wafer * 0.9f);
        continue;
      }
      // Three turns, each narrower, and the tip.
      for (int turn = 0; turn < 4; ++turn) {
        const float cy = 520.0f - 110.0f * static_cast<float>(turn), r = 240.0f - 55.0f * static_cast<float>(turn);
        const float dy = static_cast<float>(y) - cy;
        if (dx * dx / (r * r) + dy * dy / (0.3f * r * r) < 1) {
          t.SetPixel(x, y, dy > 0.25f * r ? shade : cream);
          break;
        }
      }
    }
  }
  return t;
}

// A strand of poured cream: a tube of 24 sides along a climbing helix.
Mesh StrandMesh(int turns) {
  constexpr int kSides = 24, kRingsPerTurn = 60;
  const int rings = turns * kRingsPerTurn;
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> quads;
  for (int r = 0; r < rings; ++r) {
    const float a = 6.2831853f * static_cast<float>(r) / kRingsPerTurn;
    const Vector3 centre{3 * std::cos(a), 0.02f * static_cast<float>(r), 3 * std::sin(a)};
    for (int s = 0; s < kSides; ++s) {
      const float b = 6.2831853f * static_cast<float>(s) / kSides;
      const Vector3 out{std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a)};
      v.push_back(centre + out * 0.8f);
      n.push_back(out);
      uv.push_back({static_cast<float>(s) / kSides, static_cast<float>(r) / static_cast<float>(rings)});
      if (r + 1 < rings) {
        const auto i = static_cast<std::uint32_t>(r * kSides + s), j = static_cast<std::uint32_t>(r * kSides + (s + 1) % kSides);
        quads.insert(quads.end(), {i, j, j + kSides, i + kSides});
      }
    }
  }
  Mesh mesh;
  mesh.SetVertices(std::move(v));
  mesh.SetNormals(std::move(n));
  mesh.SetUVs(std::move(uv));
  mesh.SetIndices(std::move(quads), MeshTopology::Quads);
  return mesh;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// 999 archived creations (three strands, their colours, the picture, the flag) and a full
// gallery of 999 entries, as a player at the cap has them. One creation and one gallery
// entry are written through the game's own archive and store; the rest are their files
// under the other levels' and entries' names (the bulky pictures and meshes hard-linked,
// since a start only reads them). The progress is past the 999th level.
bool BuildFullArchive(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const std::string seed = MakeTempDir();
  {
    SaveStore store(seed);
    CreationArchive archive(store);
    const Texture2D picture = CreationPicture();
    CreationArchive::Writer w = archive.BeginCreation(1);
    for (int k = 0; k < 3; ++k) {
      w.SaveMesh(StrandMesh(3 - k), k);
      w.SaveColor(Color::Hex("FF9EB5"), k, 1);
      w.SaveColor(Color::Hex("FFF3D6"), k, 2);
    }
    w.SavePic(picture);
    w.SaveHasDecorate(false);
    if (!w.Commit()) return false;
    GalleryIndex gallery(store);
    if (gallery.Add({.creamID = 3, .decorationID = 2, .coneID = 5}, picture) != 0) return false;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(seed)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), seed).generic_string();
    const bool archived = rel.rfind("Mesh/1/", 0) == 0;
    const bool galleryEntry = rel.find("gallery") != std::string::npos;
    if (!archived && !galleryEntry) continue;  // the store's own files come from the fixture's store
    const bool small = e.file_size() < 4096;
    std::string text;
    if (small) text = *Files::ReadText(e.path().string());
    for (int i = 0; i < kArchived; ++i) {
      std::string target = rel;
      if (archived) target = "Mesh/" + std::to_string(i + 1) + rel.substr(6);
      else {
        ReplaceAll(target, "galleryData_0", "galleryData_" + std::to_string(i));
        ReplaceAll(target, "galleryImg_0", "galleryImg_" + std::to_string(i));
      }
      const fs::path to = fs::path(dataDir) / target;
      fs::create_directories(to.parent_path(), ec);
      if (small) {
        std::string copy = text;
        ReplaceAll(copy, "galleryData_0", "galleryData_" + std::to_string(i));
        ReplaceAll(copy, "galleryImg_0", "galleryImg_" + std::to_string(i));
        std::ofstream(to, std::ios::binary) << copy;
      } else {
        fs::create_hard_link(e.path(), to, ec);
        if (ec) return false;
      }
    }
  }
  fs::remove_all(seed, ec);
  SaveStore store(dataDir);
  SaveKeys keys(store);
  keys.RunFirstLaunch();
  keys.SetLevel(kArchived + 1);
  return GalleryIndex(store).Count() == kArchived && CreationArchive(store).ListLevels().size() == kArchived;
}

void BM_GameFirstFrame999(benchmark::State& state) {
  const std::string dir = MakeTempDir();
  if (!BuildFullArchive(dir)) {
    state.SkipWithError("the archive fixture could not be written");
    return;
  }
  RunColdStarts(state, [&] { return GameStart(dir); });
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GameFirstFrame999)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();
