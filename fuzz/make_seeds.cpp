// Writes the binary seed inputs of fuzz/corpus/ with the game's own writers, so the seeds
// are files the game really makes: data.bin with recorded levels, mesh files, a PNG, the
// preference store's file and its backup, save-store data directories as bundles, the
// creation archive as a level end leaves it and as a crash leaves it after each step of a
// save, and gallery entries.
//   fuzz_make_seeds OUT_CORPUS_DIR [DATA_DIR...]
// Each DATA_DIR (a headless run's --data-dir) becomes one more save-store bundle. A live
// journal.bin becomes store/journal.records (its payloads, one a line).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "persistence/BinaryFile.h"
#include "persistence/CreationArchive.h"
#include "persistence/GalleryIndex.h"
#include "platform/render/Primitives.h"
#include "platform/store/MeshCodec.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/StoreJournal.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  std::printf("%s (%zu bytes)\n", p.c_str(), bytes.size());
}
void Write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  Write(p, std::string(bytes.begin(), bytes.end()));
}

// The payloads of a journal's live records, one a line (they are compact JSON).
std::string JournalRecords(const std::string& journal) {
  std::string out;
  if (journal.size() < ss::StoreJournal::kHeaderSize) return out;
  std::uint64_t epoch;
  std::memcpy(&epoch, journal.data() + 8, 8);
  for (std::size_t at = ss::StoreJournal::kHeaderSize; at + 16 <= journal.size();) {
    std::uint32_t length;
    std::uint64_t e;
    std::memcpy(&length, journal.data() + at, 4);
    std::memcpy(&e, journal.data() + at + 4, 8);
    if (e != epoch || length == 0 || length > journal.size() - at - 16) break;
    out += journal.substr(at + 16, length) + "\n";
    at += 16 + length;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Every file of the data directory (or of its folder `under`), and its empty folders.
std::string Bundle(const fs::path& dataDir, const std::string& under = "") {
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dataDir)) {
    if (fs::relative(e.path(), dataDir).string().rfind(under, 0) != 0) continue;
    if (e.is_regular_file() || (e.is_directory() && fs::is_empty(e.path()))) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::string out;
  for (auto& f : files) {
    std::string rel = fs::relative(f, dataDir).string();
    if (fs::is_directory(f)) {
      out += (out.empty() ? "" : "\n") + std::string("@@ ") + rel + "/";
      continue;
    }
    if (rel == "store/journal.bin") {
      std::string records = JournalRecords(Read(f));
      if (!records.empty()) out += (out.empty() ? "" : "\n") + std::string("@@ store/journal.records\n") + records;
      continue;
    }
    out += (out.empty() ? "" : "\n") + std::string("@@ ") + rel + "\n" + Read(f);
  }
  return out;
}

ss::Texture2D Checker(int w, int h) {
  ss::Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, (x + y) % 2 ? ss::Color(1, 0.5f, 0, 1) : ss::Color(0, 0, 1, 0.5f));
  return t;
}

// A creation of `strands` strands written through the archive's writer, as a level end
// writes one (a small picture stands in for the match view's).
void Archive(ss::CreationArchive& archive, int level, int strands, bool decorated) {
  ss::CreationArchive::Writer w = archive.BeginCreation(level);
  for (int k = 0; k < strands; ++k) {
    w.SaveMesh(k % 2 ? *ss::Primitives::Quad() : *ss::Primitives::Box(), k);
    w.SaveColor(ss::Color(0.1f * static_cast<float>(k), 0.5f, 1, 1), k, 1);
    w.SaveColor(ss::Color(1, 0.2f * static_cast<float>(k), 0, 1), k, 2);
  }
  w.SavePic(Checker(4, 4));
  w.SaveHasDecorate(false);
  w.Commit();
  if (decorated) archive.SaveHasDecorate(level, true);
}

void FillStore(ss::SaveStore& s, const std::string& dataDir) {
  s.SaveInt("level", 7);
  s.SaveDouble("volume", 0.75);
  s.SaveBool("haptics", true);
  s.SaveString("playerName", "小明");
  s.SaveDateTime("lastDaily", ss::DateTime::FromCivil(2024, 5, 17, 9, 30, 0, 250));
  s.SaveIntList("unlockedCones", {0, 2, 5});
  s.SaveColor("tint", ss::Color(1, 0.8f, 0.6f, 1));
  s.SaveImage("lastShot", Checker(4, 3));
  s.SaveInt("galleryData_1?tag=score", 93);
  s.SaveString("galleryData_1?tag=cone", "waffle");
  s.SaveMesh("galleryData_1?tag=mesh", *ss::Primitives::Quad());
  s.SaveIntList("album?tag=pages", {1, 1, 0});
  s.SaveMesh(dataDir + "/creations/1.mesh", *ss::Primitives::Box());
  s.SaveImage(dataDir + "/creations/1.png", Checker(2, 2));
  s.SaveInt(dataDir + "/creations/1.json", 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_CORPUS_DIR [DATA_DIR...]\n", argv[0]);
    return 1;
  }
  ss::fuzz::Setup();
  fs::path out = argv[1];
  std::string work = ss::fuzz::FreshDir("seeds");

  // data.bin: a fresh tree, and one with two recorded levels and a recording in progress.
  {
    ss::BinaryFile::DataFilePath = work + "/fresh/";
    fs::create_directories(work + "/fresh");
    ss::BinaryFile fresh;
    fresh.LoadData();
    Write(out / "data_bin/fresh.bin", Read(work + "/fresh/data.bin"));

    ss::BinaryFile::DataFilePath = work + "/recorded/";
    fs::create_directories(work + "/recorded");
    ss::BinaryFile file;
    auto& game = file.SaveDatas().gameData;
    for (int level = 1; level <= 2; ++level) {
      game.RecordMeshData();
      game.RecordMeshData(ss::Color(1, 0.9f, 0.8f, 1), ss::Color(0.6f, 0.3f, 0.1f, 1),
                          {{0, 1, 0}, {0.1f, 1.1f, 0}, {0.2f, 1.2f, 0.1f}});
      game.RecordMeshData(ss::Color(1, 1, 1, 1), ss::Color(0, 0, 0, 1), {{0, 2, 0}});
      game.StopRecordMeshData(level);
    }
    game.RecordMeshData();
    file.OpenFileAndSaveDatas(nullptr);
    Write(out / "data_bin/recorded-levels.bin", Read(work + "/recorded/data.bin"));
    // The trees alone, for the target's framed-payload route (past the 20-byte frame head).
    Write(out / "data_bin/fresh.payload", Read(work + "/fresh/data.bin").substr(20));
    Write(out / "data_bin/recorded-levels.payload", Read(work + "/recorded/data.bin").substr(20));
  }

  Write(out / "mesh/quad.mesh", ss::MeshCodec::Encode(*ss::Primitives::Quad()));
  Write(out / "mesh/box.mesh", ss::MeshCodec::Encode(*ss::Primitives::Box()));
  {
    ss::Mesh quads;
    quads.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    quads.SetIndices({0, 1, 2, 3}, ss::MeshTopology::Quads);
    Write(out / "mesh/one-quad-no-normals.mesh", ss::MeshCodec::Encode(quads));
  }
  Write(out / "png/checker-5x3.png", Checker(5, 3).EncodePNG());

  {
    std::string path = work + "/prefs/prefs.json";
    fs::create_directories(work + "/prefs");
    ss::PreferenceStore p(path);
    p.SetString("redEnvelope", R"({"opened":2,"day":"2024-05-17"})");
    p.Flush();
    p.SetString("language", "zh-CN");
    p.SetString("muted", "0");
    p.Flush();
    Write(out / "preference_store/prefs.json", Read(path));
    Write(out / "preference_store/with-backup.bundle",
          "@@ prefs.json\n" + Read(path) + "\n@@ prefs.json.bak\n" + Read(path + ".bak"));
  }

  {
    std::string closed = work + "/closed", live = work + "/live";
    {
      ss::SaveStore s(closed);
      FillStore(s, closed);
    }
    Write(out / "save_store/closed.bundle", Bundle(closed));
    {
      ss::SaveStore s(live);
      FillStore(s, live);
      s.SaveInt("level", 8);
      s.Delete("album?tag=pages");
      fs::copy(live, work + "/live-copy", fs::copy_options::recursive);
    }
    Write(out / "save_store/live-journal.bundle", Bundle(work + "/live-copy"));
  }
  // The creation archive: two finished levels (one decorated), then the data directory as
  // a crash leaves it after each step of saving level 3 again.
  {
    std::string dir = work + "/archive";
    ss::SaveStore store(dir);
    ss::CreationArchive archive(store);
    Archive(archive, 1, 1, false);
    Archive(archive, 3, 2, true);
    Write(out / "archive/two-levels.bundle", Bundle(dir, "Mesh"));
    int step = 0;
    ss::Registration hook = ss::CreationArchive::SetStepHook([&](ss::CreationArchive::SaveStep s) {
      // The step after the work folder, the first file, the swap's renames.
      if (s == ss::CreationArchive::SaveStep::FileWritten && step++ != 1) return;
      static const char* names[] = {"work-folder-made", "file-written", "ready", "old-aside", "new-in-place", "old-removed"};
      Write(out / ("archive/crash-" + std::string(names[static_cast<int>(s)]) + ".bundle"), Bundle(dir, "Mesh"));
    });
    Archive(archive, 3, 3, false);
  }
  // The gallery: three entries (the last a procedural level's), as the level end adds them,
  // and one entry in the target's short form.
  {
    std::string dir = work + "/gallery";
    {
      ss::SaveStore store(dir);
      ss::GalleryIndex gallery(store);
      ss::GalleryRecord r;
      for (int i = 0; i < 3; ++i) {
        r.creamID = 4 + i;
        r.decorationID = i;
        r.coneID = i == 1 ? std::optional<int>() : std::optional<int>(i);
        r.procedural = i == 2;
        r.color1 = 1;
        r.color2 = 3;
        r.color3 = 0;
        gallery.Add(r, Checker(2, 2));
      }
    }
    Write(out / "gallery/three-entries.bundle", Bundle(dir, "store/"));
    const auto png = Checker(2, 2).EncodePNG();
    Write(out / "gallery/short-form.bundle",
          std::string("@@ gallery/0\n") +
              R"({"creamID":{"type":"int32","value":2},"decorationID":{"type":"int32","value":1},)" +
              R"("procedural":{"type":"bool","value":true},"color1":{"type":"int32","value":3},)" +
              R"("color2":{"type":"int32","value":2},"color3":{"type":"int32","value":1}})" +
              "\n@@ gallery/0.png\n" + std::string(png.begin(), png.end()));
  }
  for (int i = 2; i < argc; ++i) {
    Write(out / "save_store" / (fs::path(argv[i]).filename().string() + ".bundle"), Bundle(argv[i]));
  }
  return 0;
}
