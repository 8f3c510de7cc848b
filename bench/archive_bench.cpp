// The creation archive at its largest: 999 archived creations, each with its meshes,
// colours, a 1024 × 1024 picture and its flag, and a full gallery of 999 entries.
//   - a start's album data: settling the archive, LoadAllSaveData and InitPhotoPanel's
//     data (pictures are not read then), target ≤ 100 ms on the null device;
//   - one album card shown: its picture decoded and shrunk to a thumbnail;
//   - one level's finish stored (strands, colours, picture, flag, the swap);
//   - gallery lookups (first free number, an entry's record) with 1 and 999 entries, after
//     the start's one walk: flat in the number of entries.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/gameManager.h"
#include "persistence/GameArchive.h"
#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/MeshCodec.h"
#include "platform/store/SaveStore.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCreations = 999;

struct ScratchDir {
  std::string path;
  ScratchDir() {
    std::string base = (std::filesystem::temp_directory_path() / "softserve-bench-XXXXXX").string();
    path = mkdtemp(base.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A picture with some detail, so its PNG is of a realistic size to decode.
ss::Texture2D Picture(int seed) {
  ss::Texture2D t(1024, 1024);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x)
      t.SetPixel(x, y, ss::Color(static_cast<float>((x * 7 + seed) % 256) / 255.0f, static_cast<float>(y % 256) / 255.0f,
                                 static_cast<float>(((x ^ y) + seed) % 256) / 255.0f, 1));
  return t;
}

// The files as the archive writes them (through one store for their bytes), copied into
// 999 level folders directly rather than 4,000 synced writes.
void FillArchive(const std::string& dataDir, int creations, int galleryEntries) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  {
    ScratchDir scratch;
    ss::SaveStore store(scratch.path);
    ss::CreationArchive archive(store);
    ss::Mesh mesh;
    std::vector<ss::Vector3> v;
    std::vector<std::uint32_t> quads;
    for (int i = 0; i < 24 * 40; ++i) v.push_back({static_cast<float>(i) * 0.01f, static_cast<float>(i % 24), 0});
    for (std::uint32_t i = 0; i + 25 < v.size(); ++i) quads.insert(quads.end(), {i, i + 1, i + 25, i + 24});
    mesh.SetVertices(v);
    mesh.SetNormals(v);
    mesh.SetIndices(quads, ss::MeshTopology::Quads);
    ss::CreationArchive::Writer w = archive.BeginCreation(1);
    for (int k = 0; k < 3; ++k) {
      w.SaveMesh(mesh, k);
      w.SaveColor(ss::Color::red(), k, 1);
      w.SaveColor(ss::Color::blue(), k, 2);
    }
    w.SavePic(Picture(1));
    w.SaveHasDecorate(false);
    w.Commit();
    for (const std::string& p : ss::Files::ListFiles(archive.Folder(1)))
      files[ss::Files::FileName(p)] = *ss::Files::ReadBytes(p);
  }
  for (int level = 1; level <= creations; ++level) {
    const std::string folder = dataDir + "/Mesh/" + std::to_string(level);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files) WriteBytes(folder + "/" + name, bytes);
  }
  const std::string containers = dataDir + "/store/containers";
  std::filesystem::create_directories(containers);
  for (int i = 0; i < galleryEntries; ++i) {
    const std::string name = "galleryData_" + std::to_string(i);
    std::ofstream(containers + "/" + name + ".json")
        << R"({"format":1,"container":")" << name << R"(","tags":{"creamID":{"type":"int32","value":)" << i % 40
        << R"(},"decorationID":{"type":"int32","value":2},"coneID":{"type":"int32","value":3}}})";
  }
}

std::map<std::string, double>& Figures() {
  static std::map<std::string, double> f;
  return f;
}

void Report(benchmark::State& state, std::vector<double>& us, const std::string& label) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  Figures()[label] = us[us.size() / 2];
}

// A start's archive work, from opening the store to the album's data.
void BM_AlbumStart(benchmark::State& state) {
  ss::Log::SetConsole(false);
  ScratchDir dir;
  FillArchive(dir.path, kCreations, 0);
  ss::Engine engine;
  ss::gameManager* gm = ss::GameObject::Create("manager")->AddComponent<ss::gameManager>();
  std::vector<double> us;
  std::size_t photos = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      ss::SaveStore store(dir.path);
      ss::GameArchive archive(*gm, store);
      archive.LoadAllSaveData();
      archive.InitPhotoPanel();
      photos = archive.album().entries().size();
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }
  if (photos != kCreations) state.SkipWithError("the album does not list every creation");
  Report(state, us, "album start");
}
BENCHMARK(BM_AlbumStart)->Iterations(20)->Unit(benchmark::kMillisecond);

// One album card coming into view: its picture read, decoded and shrunk.
void BM_AlbumThumbnail(benchmark::State& state) {
  ss::Log::SetConsole(false);
  ScratchDir dir;
  FillArchive(dir.path, 1, 0);
  ss::Engine engine;
  ss::gameManager* gm = ss::GameObject::Create("manager")->AddComponent<ss::gameManager>();
  ss::SaveStore store(dir.path);
  ss::GameArchive archive(*gm, store);
  archive.LoadAllSaveData();
  std::vector<double> us;
  for (auto _ : state) {
    ss::LazyPicture& picture = *archive.album().entries().front().photo.sprite;
    picture.Drop();
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(picture.Thumbnail());
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  Report(state, us, "thumbnail");
}
BENCHMARK(BM_AlbumThumbnail)->Iterations(20)->Unit(benchmark::kMillisecond);

// A level's finish: three strands, their colours, a detailed picture (PNG encoding is
// most of it) and the flag, written beside the old creation and swapped in.
void BM_ArchiveSave(benchmark::State& state) {
  ss::Log::SetConsole(false);
  ScratchDir dir;
  ss::SaveStore store(dir.path);
  ss::CreationArchive archive(store);
  ss::Mesh mesh;
  std::vector<ss::Vector3> v;
  std::vector<std::uint32_t> quads;
  for (int i = 0; i < 24 * 200; ++i) v.push_back({static_cast<float>(i) * 0.01f, static_cast<float>(i % 24), 0});
  for (std::uint32_t i = 0; i + 25 < v.size(); ++i) quads.insert(quads.end(), {i, i + 1, i + 25, i + 24});
  mesh.SetVertices(v);
  mesh.SetNormals(v);
  mesh.SetIndices(quads, ss::MeshTopology::Quads);
  const ss::Texture2D picture = Picture(3);
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ss::CreationArchive::Writer w = archive.BeginCreation(7);
    for (int k = 0; k < 3; ++k) {
      w.SaveMesh(mesh, k);
      w.SaveColor(ss::Color::red(), k, 1);
      w.SaveColor(ss::Color::blue(), k, 2);
    }
    w.SavePic(picture);
    w.SaveHasDecorate(false);
    if (!w.Commit()) state.SkipWithError("the save failed");
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  Report(state, us, "save");
}
BENCHMARK(BM_ArchiveSave)->Iterations(10)->Unit(benchmark::kMillisecond);

// Gallery lookups after the start's walk, with one entry and with a full gallery.
void BM_GalleryLookup(benchmark::State& state) {
  ss::Log::SetConsole(false);
  ScratchDir dir;
  const int entries = static_cast<int>(state.range(0));
  FillArchive(dir.path, 0, entries);
  ss::SaveStore store(dir.path);
  ss::GalleryIndex gallery(store);
  auto t0 = Clock::now();
  gallery.Count();
  const double walkUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  std::vector<double> us;
  int i = 0;
  for (auto _ : state) {
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(gallery.FirstFree());
    benchmark::DoNotOptimize(gallery.Exists(entries - 1));
    benchmark::DoNotOptimize(gallery.Read(i++ % entries));
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t1).count());
  }
  state.counters["walk_ms"] = walkUs / 1000;
  Report(state, us, "gallery " + std::to_string(entries));
  Figures()["gallery walk " + std::to_string(entries)] = walkUs;
}
BENCHMARK(BM_GalleryLookup)->Arg(1)->Arg(kCreations)->ArgName("entries")->Iterations(2000)->Unit(
    benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& f = Figures();
  if (f.count("album start") && f.count("gallery 1") && f.count("gallery 999")) {
    std::printf("\nsummary (medians)\n");
    std::printf("  album start, %d creations: %.1f ms (target <= 100 ms)\n", kCreations, f["album start"] / 1000);
    std::printf("  one album thumbnail (decode + shrink): %.1f ms\n", f["thumbnail"] / 1000);
    std::printf("  a level's finish stored (3 strands, picture, flag, swap): %.1f ms\n", f["save"] / 1000);
    std::printf("  gallery lookup, 1 entry: %.2f us; 999 entries: %.2f us (ratio %.2f)\n", f["gallery 1"],
                f["gallery 999"], f["gallery 999"] / std::max(f["gallery 1"], 0.01));
    std::printf("  gallery walk at start, 999 entries: %.1f ms\n", f["gallery walk 999"] / 1000);
  }
  return 0;
}
