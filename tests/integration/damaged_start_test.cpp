// The real program started on a data directory with one of its files or folders damaged.
// A fixture directory is played into once by the program itself (a decorated creation in
// the gallery, four levels by the bot, a claimed red envelope, the shop's cone pictures
// where there is a GPU); then for every path found in it and every kind of damage, a copy
// is damaged and the game started, one more level played and the game started again.
// The expectation map says per path pattern and damage what the first start does with it
// (the log lines naming it, what is left at the path) and which values survive; the next
// start must show what the played level saved, with no complaint at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// --- running the program -----------------------------------------------------------------

fs::path Program() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "softserve";
}

// Without EGL the program draws with the null device: quick, and every picture is plain.
constexpr const char* kNoGpu = "env __EGL_VENDOR_LIBRARY_FILENAMES=/dev/null";
constexpr const char* kFrameTime = " --headless --fixed-dt 0.0166667 --seed 3";
// The sanitizer build's program is some thirty times slower: the table (some 150 rows of
// three runs each, after the fixture's six) is left to the release build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// Long enough for the publisher's game parameters (0.5 s) and so the red envelope's record.
constexpr int kStartFrames = 45;
// A start that renders (the cone pictures' rows) draws every frame on the CPU: a few do.
constexpr int kRenderedStartFrames = 8;

struct Run {
  int code = -1;
  std::string output;
  json report;
};

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

Run Launch(const fs::path& data, const std::string& args, bool gpu = false) {
  const fs::path report = data.string() + ".report.json";
  std::error_code ec;
  fs::remove(report, ec);
  const std::string command = std::string(gpu ? "" : kNoGpu) + " " + Quoted(Program()) + kFrameTime + " --data-dir " +
                              Quoted(data) + " --report " + Quoted(report) + " " + args + " 2>&1";
  Run r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(report);
  if (in) r.report = json::parse(in, nullptr, false);
  return r;
}

std::string Probe(const Run& r, const char* name) {
  if (!r.report.is_object() || !r.report.contains("probes")) return "(no report)";
  const json& probes = r.report["probes"];
  return probes.contains(name) ? probes[name].get<std::string>() : "(unset)";
}

// The error and warning lines of a run, but the null device's note.
std::vector<std::string> Complaints(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("[warning] renderer: no headless GL", 0) == 0) continue;
    if (line.rfind("[error]", 0) == 0 || line.rfind("[warning]", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Whether `line` names `path` (or, for a folder, something inside it): the path followed by
// the end, a separator, its own ".damaged-" name or punctuation, never by a longer name
// such as "keys.json.bak".
bool Names(const std::string& line, const std::string& path) {
  for (std::size_t at = line.find(path); at != std::string::npos; at = line.find(path, at + 1)) {
    const std::size_t end = at + path.size();
    if (end == line.size()) return true;
    const char c = line[end];
    const bool nameChar = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '%';
    if (nameChar) continue;
    if (c == '.' && line.compare(end, 9, ".damaged-") != 0 && end + 1 < line.size() &&
        std::isalnum(static_cast<unsigned char>(line[end + 1])))
      continue;
    return true;
  }
  return false;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += "\n    " + l;
  return text;
}

// --- the values a start shows ------------------------------------------------------------

struct Values {
  std::string level, money, gems, cones;
  std::set<std::string> album;  // listed levels (the album's order is the folder listing's)
  std::string gallery;

  static Values Of(const Run& r) {
    Values v{Probe(r, "game.level"),  Probe(r, "game.money"), Probe(r, "game.gems"), Probe(r, "game.unlockedCones"), {},
             Probe(r, "game.gallery")};
    std::stringstream list(Probe(r, "game.album"));
    for (std::string level; std::getline(list, level, ',');) v.album.insert(level);
    return v;
  }
  std::string Text() const {
    std::string a;
    for (const auto& l : album) a += (a.empty() ? "" : ",") + l;
    return "level " + level + ", money " + money + ", gems " + gems + ", cones [" + cones + "], album [" + a +
           "], gallery " + gallery;
  }
  bool operator==(const Values&) const = default;
};

// --- damage ----------------------------------------------------------------------------

enum class Damage { Truncated, Garbled, Emptied, Removed, Folder, /* folders: */ FolderRemoved, FolderEmptied, File };

const char* Name(Damage d) {
  switch (d) {
    case Damage::Truncated:
      return "truncated";
    case Damage::Garbled:
      return "garbled";
    case Damage::Emptied:
      return "emptied";
    case Damage::Removed:
      return "removed";
    case Damage::Folder:
      return "replaced by a folder";
    case Damage::FolderRemoved:
      return "removed";
    case Damage::FolderEmptied:
      return "emptied";
    case Damage::File:
      return "replaced by a file";
  }
  return "?";
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void Apply(const fs::path& p, Damage d) {
  std::error_code ec;
  switch (d) {
    case Damage::Truncated: {
      const std::string b = Bytes(p);
      Write(p, b.substr(0, b.size() / 2));
      break;
    }
    case Damage::Garbled: {
      // Sixteen bytes of junk over the middle (never valid UTF-8, no checksum holds).
      std::string b = Bytes(p);
      const std::size_t n = std::min<std::size_t>(16, b.size());
      for (std::size_t i = 0; i < n; ++i) b[b.size() / 2 - n / 2 + i] = static_cast<char>(i % 2 ? 0xFF : 0xFE);
      Write(p, b);
      break;
    }
    case Damage::Emptied:
      Write(p, "");
      break;
    case Damage::Removed:
      fs::remove(p, ec);
      break;
    case Damage::Folder:
      fs::remove(p, ec);
      fs::create_directory(p, ec);
      Write(p / "stray", "not the game's\n");
      break;
    case Damage::FolderRemoved:
      fs::remove_all(p, ec);
      break;
    case Damage::FolderEmptied:
      for (const auto& e : fs::directory_iterator(p, ec)) fs::remove_all(e.path(), ec);
      break;
    case Damage::File:
      fs::remove_all(p, ec);
      Write(p, "not the game's\n");
      break;
  }
}

// --- expectations ----------------------------------------------------------------------

// What is at the damaged path once the first start is over.
enum class Disk {
  Same,         // as the damage left it (the start does not read it, or copes as it is)
  Kept,         // what the damage left, with more appended
  Good,         // a regular file again (made anew, or its backup put back), nothing set aside
  AsideGood,    // set aside as "<name>.damaged-…" and a good file in its place again
  AsideGone,    // set aside, nothing in its place (the next save writes it)
  AsideFolder,  // a file where a folder belongs set aside, and the folder made again
  FolderAgain,  // the folder is there again (made anew), nothing set aside
};

// What the damaged start loses of the fixture's values.
struct Lost {
  bool progress = false;  // level, money, gems and cones are a first launch's
  bool album = false;     // the album is empty
  int albumLevel = 0;     // the album no longer lists this level
  int galleryFrom = -1;   // gallery entries from this one on are gone
};

struct Expectation {
  int lines = 0;  // error or warning lines naming the path at the damaged start
  Disk disk = Disk::Same;
  Lost lost;
};

// The expectation for a path's damage; the match holds the pattern's numbers.
using Rule = std::function<Expectation(Damage, const std::smatch&)>;
struct Pattern {
  const char* regex;
  bool folder;
  Rule rule;
};

bool Missing(Damage d) { return d == Damage::Removed || d == Damage::FolderRemoved || d == Damage::FolderEmptied; }

// A store document with a good backup: damage is reported once and the backup used; a
// removed one is restored from its backup with a warning.
Expectation BackedUp(Damage d) {
  if (d == Damage::Removed) return {1, Disk::Good, {}};
  return {1, Disk::AsideGood, {}};
}

int Number(const std::smatch& m, int group) { return std::stoi(m[group].str()); }

const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = {
      // The data directory's lock: its bytes are only a note of the owner's pid.
      {R"(\.lock)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Folder) return {1, Disk::AsideGood, {}};
         return {0, Disk::Good, {}};
       }},
      // The save store.
      {R"(store)", true,
       [](Damage d, const std::smatch&) -> Expectation {
         const Lost firstLaunch{true, false, 0, 0};
         if (Missing(d)) return {0, Disk::FolderAgain, firstLaunch};
         return {1, Disk::AsideFolder, firstLaunch};
       }},
      {R"(store/keys\.json)", false, [](Damage d, const std::smatch&) { return BackedUp(d); }},
      // Read only when the file itself is damaged; the start's save of the keys makes it anew.
      {R"(store/keys\.json\.bak)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Folder) return {1, Disk::AsideGood, {}};
         return {0, Disk::Good, {}};
       }},
      {R"(store/journal\.bin)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Removed) return {0, Disk::Good, {}};
         // Junk among the retired records reads as a torn append: nothing to report.
         if (d == Damage::Garbled) return {0, Disk::Good, {}};
         return {1, Disk::AsideGood, {}};
       }},
      {R"(store/containers)", true,
       [](Damage d, const std::smatch&) -> Expectation {
         const Lost gallery{false, false, 0, 0};
         if (Missing(d)) return {0, Disk::FolderAgain, gallery};
         return {1, Disk::AsideFolder, gallery};
       }},
      // A gallery record without a backup: from it on the gallery's entries are gone.
      {R"(store/containers/galleryData_(\d+)\.json)", false,
       [](Damage d, const std::smatch& m) -> Expectation {
         const Lost from{false, false, 0, Number(m, 1)};
         if (d == Damage::Removed) return {0, Disk::Same, from};
         return {1, Disk::AsideGone, from};
       }},
      {R"(store/images)", true,
       [](Damage d, const std::smatch&) -> Expectation {
         if (Missing(d)) return {0, Disk::FolderAgain, {}};
         return {1, Disk::AsideFolder, {}};
       }},
      // Gallery pictures are read when their card is first shown, not at the start.
      {R"(store/images/galleryImg_\d+%2Epng\.png)", false,
       [](Damage, const std::smatch&) -> Expectation {
         return {0, Disk::Same, {}};
       }},
      // The red envelope's record, read at the start once the publisher's parameters are in.
      {R"(prefs\.json)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Removed) return {0, Disk::Same, {}};
         return {1, Disk::AsideGone, {}};
       }},
      // The data file: a damaged one is replaced by a fresh tree at once.
      {R"(data\.bin)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Removed) return {0, Disk::Good, {}};
         return {1, Disk::AsideGood, {}};
       }},
      // The creation archive.
      {R"(Mesh)", true,
       [](Damage d, const std::smatch&) -> Expectation {
         const Lost all{false, true, 0, -1};
         if (Missing(d)) return {0, Disk::Same, all};
         // Set aside at the start; the next creation makes the folder again.
         return {1, Disk::AsideGone, all};
       }},
      {R"(Mesh/(\d+))", true,
       [](Damage d, const std::smatch& m) -> Expectation {
         const Lost level{false, false, Number(m, 1), -1};
         if (Missing(d)) return {0, Disk::Same, level};
         // Not a folder, so not an archived level; the listing passes it by.
         return {0, Disk::Same, level};
       }},
      // Meshes and colours are read when a creation is rebuilt for decorating, not at the start.
      {R"(Mesh/\d+/\d+\.mesh)", false,
       [](Damage, const std::smatch&) -> Expectation {
         return {0, Disk::Same, {}};
       }},
      {R"(Mesh/\d+/Color_[12]_\d+)", false,
       [](Damage, const std::smatch&) -> Expectation {
         return {0, Disk::Same, {}};
       }},
      // The album lists the levels that have a picture; the picture is read when shown.
      {R"(Mesh/(\d+)/Img\.png)", false,
       [](Damage d, const std::smatch& m) -> Expectation {
         const Lost level{false, false, Number(m, 1), -1};
         if (d == Damage::Removed) return {0, Disk::Same, level};
         // A folder is no picture: set aside, so the level's next save can write one.
         if (d == Damage::Folder) return {1, Disk::AsideGone, level};
         return {0, Disk::Same, {}};
       }},
      // The decorate flag, read at the start: unreadable counts as decorated.
      {R"(Mesh/\d+/HasDecorate)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Removed) return {0, Disk::Same, {}};
         return {1, Disk::AsideGone, {}};
       }},
      // The publisher's settings: the shipped copy seeds a missing one; a damaged one is set
      // aside and seeded again.
      {R"(publisher\.json)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Removed) return {0, Disk::Good, {}};
         return {1, Disk::AsideGood, {}};
       }},
      // Reports are appended, never read; a folder in the way is moved aside.
      {R"(events\.jsonl)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Folder) return {1, Disk::AsideGood, {}};
         if (d == Damage::Removed) return {0, Disk::Good, {}};
         return {0, Disk::Kept, {}};
       }},
      // The shop's cone pictures: a cache, rendered again when unusable.
      {R"(conePictures-[0-9a-f]{16}\.png)", false,
       [](Damage d, const std::smatch&) -> Expectation {
         if (d == Damage::Removed) return {0, Disk::Good, {}};
         // A folder is moved aside; an unusable picture is simply written over.
         if (d == Damage::Folder) return {1, Disk::AsideGood, {}};
         return {1, Disk::Good, {}};
       }},
  };
  return patterns;
}

// --- rows ------------------------------------------------------------------------------

struct Row {
  std::string path;  // relative to the data directory
  bool folder = false;
  Damage damage{};
  Expectation expect;
  bool gpu = false;  // the start renders (a cache that only a GPU fills)
  std::string Name() const { return path + " " + ss::Name(damage); }
};

struct Fixture {
  test::TempDir root;
  fs::path data;
  Values values;     // what an undamaged start shows
  bool gpu = false;  // the machine renders, so the cone pictures are cached
  bool conesTried = false;
  fs::path quickAds;                   // the publisher's settings the bot plays with
  std::vector<std::string> unplanned;  // paths no pattern decides
  std::vector<Row> rows;
  std::string problem;  // why there is no fixture
};

std::string Assets() {
  const char* env = std::getenv("SS_ASSETS");
  return env ? env : "";
}

void WriteInput(const fs::path& p, const std::string& events) { Write(p, R"({"events":[)" + events + "]}"); }

std::string Press(int frame, int x, int y, int upFrame = -1) {
  if (upFrame < 0) upFrame = frame + 1;
  const std::string at = R"(,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
  return R"({"frame":)" + std::to_string(frame) + R"(,"type":"down")" + at + R"(,{"frame":)" + std::to_string(upFrame) +
         R"(,"type":"up")" + at;
}

std::vector<Row> RowsFor(Fixture& f) {
  std::vector<Row> rows;
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(f.data); it != fs::recursive_directory_iterator(); ++it)
    paths.push_back(fs::relative(it->path(), f.data).string());
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    const bool folder = fs::is_directory(f.data / path);
    const Pattern* found = nullptr;
    std::smatch match;
    for (const Pattern& p : Patterns()) {
      if (p.folder == folder && std::regex_match(path, match, std::regex(p.regex))) {
        found = &p;
        break;
      }
    }
    if (!found) {
      f.unplanned.push_back(path + (folder ? "/" : ""));
      continue;
    }
    const std::vector<Damage> kinds =
        folder
            ? std::vector<Damage>{Damage::FolderRemoved, Damage::FolderEmptied, Damage::File}
            : std::vector<Damage>{Damage::Truncated, Damage::Garbled, Damage::Emptied, Damage::Removed, Damage::Folder};
    for (Damage d : kinds) {
      Row row{path, folder, d, found->rule(d, match)};
      row.gpu = f.gpu && path.rfind("conePictures-", 0) == 0;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Played into once per run of the tests: a decorated creation (its gallery entry), four
// levels by the bot (the archive, money, gems from the mystery box, the store's backups) and
// the red envelope claimed (the preference file). The bot plays with quick ads (one-second
// videos, no interstitials), as it does for every row's next level.
Fixture& TheFixture() {
  static Fixture* fixture = [] {
    auto* f = new Fixture;
    f->data = f->root.path() / "data";
    f->quickAds = f->root.path() / "quick-ads.json";
    const fs::path& d = f->data;
    auto fail = [&](const std::string& what, const Run& r) {
      f->problem = what + " (exit " + std::to_string(r.code) + "):\n" + r.output;
      return f;
    };
    json quick = json::parse(Bytes(fs::path(Assets()) / "publisher.json"), nullptr, false);
    if (!quick.is_object()) {
      f->problem = "SS_ASSETS names no folder with publisher.json";
      return f;
    }
    for (auto& [name, ad] : quick["ads"].items()) {
      if (ad["kind"] == "rewarded") ad["videoSeconds"] = 1;
      if (ad["kind"] == "interstitial") ad["ready"] = "never";
    }
    Write(f->quickAds, quick.dump(2));
    // Level 1 poured by hand, the match card's decorate button pressed: a gallery entry.
    WriteInput(f->root.path() / "decorate.json", Press(10, 211, 1596, 1000) + "," + Press(1110, 854, 1197));
    Run r = Launch(d, "--frames 1400 --input " + Quoted(f->root.path() / "decorate.json"));
    if (r.code != 0) return fail("the decorated level", r);
    r = Launch(d, "--autoplay 4 --publisher " + Quoted(f->quickAds));
    if (r.code != 0) return fail("four levels by the bot", r);
    // The envelope on for this copy of the publisher's settings, and its first one claimed.
    json publisher = json::parse(Bytes(d / "publisher.json"), nullptr, false);
    if (!publisher.is_object()) return fail("the seeded publisher.json", r);
    publisher["channel"] = "opposd";
    publisher["gameParams"]["values"]["hbsh"] = "1";
    Write(d / "publisher.json", publisher.dump(2) + "\n");
    WriteInput(f->root.path() / "claim.json", Press(100, 540, 890));
    r = Launch(d, "--frames 130 --input " + Quoted(f->root.path() / "claim.json"));
    if (r.code != 0 || !fs::exists(d / "prefs.json")) return fail("the red envelope's claim", r);
    // What an undamaged start shows, from a copy (the fixture stays as played).
    const fs::path copy = f->root.path() / "baseline";
    fs::copy(d, copy, fs::copy_options::recursive);
    r = Launch(copy, "--frames " + std::to_string(kStartFrames));
    if (r.code != 0 || Probe(r, "game.screen") != "home") return fail("the undamaged start", r);
    if (!Complaints(r.output).empty()) return fail("the undamaged start complains", r);
    f->values = Values::Of(r);
    f->rows = RowsFor(*f);
    return f;
  }();
  return *fixture;
}

// The fixture with the shop's cone pictures cached, where the machine renders (a GPU start
// of a few frames); only the tests that damage them pay for it.
Fixture& TheFixtureWithCones() {
  Fixture& f = TheFixture();
  if (!f.problem.empty() || f.conesTried) return f;
  f.conesTried = true;
  const Run r = Launch(f.data, "--frames 3", true);
  if (r.code != 0) {
    f.problem = "the start that renders the cone pictures (exit " + std::to_string(r.code) + "):\n" + r.output;
    return f;
  }
  for (const auto& e : fs::directory_iterator(f.data))
    if (e.path().filename().string().rfind("conePictures-", 0) == 0) f.gpu = true;
  f.unplanned.clear();
  f.rows = RowsFor(f);
  return f;
}

Values Expected(const Values& fixture, const Lost& lost) {
  Values v = fixture;
  if (lost.progress) {
    v.level = "1";
    v.money = "0";
    v.gems = "0";
    v.cones = "0";
  }
  if (lost.album) v.album.clear();
  if (lost.albumLevel > 0) v.album.erase(std::to_string(lost.albumLevel));
  if (lost.galleryFrom >= 0) v.gallery = std::to_string(std::min(std::stoi(v.gallery), lost.galleryFrom));
  return v;
}

bool AsideExists(const fs::path& p) {
  std::error_code ec;
  const std::string prefix = p.filename().string() + ".damaged-";
  for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

bool GoodFile(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return false;
  const std::string b = Bytes(p);
  if (b.rfind("\x89PNG", 0) == 0) {
    return Texture2D::DecodePNG(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()).has_value();
  }
  return true;
}

// What the damage left at the path, to compare with what the start leaves.
std::string State(const fs::path& p) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return "folder";
  if (!fs::exists(p, ec)) return "nothing";
  return "file " + Bytes(p);
}

// Runs one row on its own copy of the fixture; the problems found, empty when it passes.
std::vector<std::string> RunRow(const Fixture& f, const Row& row, const fs::path& work) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& what) { problems.push_back(what); };
  const fs::path data = work / "data";
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work, ec);
  fs::copy(f.data, data, fs::copy_options::recursive, ec);
  if (ec) return {"cannot copy the fixture: " + ec.message()};
  const fs::path target = data / row.path;
  Apply(target, row.damage);
  const std::string damaged = State(target);

  // 1. The damaged start.
  const int frames = row.gpu ? kRenderedStartFrames : kStartFrames;
  const Run first = Launch(data, "--frames " + std::to_string(frames), row.gpu);
  if (first.code != 0) problem("the damaged start exits with " + std::to_string(first.code) + ":\n" + first.output);
  if (Probe(first, "game.screen") != "home")
    problem("the damaged start shows \"" + Probe(first, "game.screen") + "\", not the home screen");
  const std::vector<std::string> complaints = Complaints(first.output);
  std::vector<std::string> naming, other;
  for (const auto& line : complaints) (Names(line, target.string()) ? naming : other).push_back(line);
  if (static_cast<int>(naming.size()) != row.expect.lines)
    problem(std::to_string(naming.size()) + " log lines name the path, not " + std::to_string(row.expect.lines) + ":" +
            Join(naming));
  if (!other.empty()) problem("other complaints:" + Join(other));
  const Values shown = Values::Of(first);
  const Values expected = Expected(f.values, row.expect.lost);
  if (!(shown == expected)) problem("the start shows " + shown.Text() + "\n  instead of " + expected.Text());

  const bool aside = AsideExists(target);
  switch (row.expect.disk) {
    case Disk::Same:
      if (State(target) != damaged) problem("the start changed what the damage left at the path");
      if (aside) problem("the start set the path aside");
      break;
    case Disk::Kept:
      if (State(target).rfind(damaged, 0) != 0) problem("the start did not keep what the damage left at the path");
      if (aside) problem("the start set the path aside");
      break;
    case Disk::Good:
      if (!GoodFile(target)) problem("no good file at the path after the start");
      if (aside) problem("the start set the path aside");
      break;
    case Disk::AsideGood:
      if (!aside) problem("the damaged path was not set aside");
      if (!GoodFile(target)) problem("no good file at the path after the start");
      break;
    case Disk::AsideGone:
      if (!aside) problem("the damaged path was not set aside");
      if (fs::exists(target, ec)) problem("something is still at the path after the start");
      break;
    case Disk::FolderAgain:
      if (!fs::is_directory(target, ec)) problem("the folder was not made again");
      if (aside) problem("the start set the path aside");
      break;
    case Disk::AsideFolder:
      if (!aside) problem("the file in the folder's place was not set aside");
      if (!fs::is_directory(target, ec)) problem("the folder was not made again");
      break;
  }

  // 2. One more level, with the quick ads' settings (no envelope in the bot's way).
  const Run level = Launch(data, "--autoplay 1 --publisher " + Quoted(f.quickAds));
  const json& played = level.report.is_object() ? level.report["autoplay"]["levels"] : json();
  if (level.code != 0 || !played.is_array() || played.size() != 1) {
    problem("the next level was not played (exit " + std::to_string(level.code) + "):\n" + level.output);
    return problems;
  }

  // 3. The next start shows what that level saved, and nothing complains.
  const Run next = Launch(data, "--frames " + std::to_string(kStartFrames));
  if (next.code != 0 || Probe(next, "game.screen") != "home")
    problem("the next start fails (exit " + std::to_string(next.code) + ", screen " + Probe(next, "game.screen") +
            "):\n" + next.output);
  if (const auto again = Complaints(next.output); !again.empty()) problem("the next start complains:" + Join(again));
  Values saved = shown;
  const json& l = played[0];
  char money[32], gems[32];
  std::snprintf(money, sizeof money, "%.15g", l["money"].get<double>());
  std::snprintf(gems, sizeof gems, "%.15g", l["gems"].get<double>());
  saved.level = std::to_string(l["storedLevel"].get<int>());
  saved.money = money;
  saved.gems = gems;
  // The album gains the level when its creation was archived (a level whose first strand
  // shows no mesh stores none).
  if (fs::exists(data / "Mesh" / std::to_string(l["level"].get<int>()) / "Img.png"))
    saved.album.insert(std::to_string(l["level"].get<int>()));
  const Values after = Values::Of(next);
  if (!(after == saved)) problem("the next start shows " + after.Text() + "\n  instead of the saved " + saved.Text());
  return problems;
}

// Runs the rows that `pick` selects, a few at a time (each is three short runs of the
// program), and reports each failing row with its problems.
void RunRows(const std::function<bool(const Row&)>& pick, bool cones = false) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer build's program is too slow for the table";
  Fixture& f = cones ? TheFixtureWithCones() : TheFixture();
  ASSERT_TRUE(f.problem.empty()) << f.problem;
  std::vector<const Row*> rows;
  for (const Row& r : f.rows)
    if (pick(r)) rows.push_back(&r);
  ASSERT_FALSE(rows.empty());
  std::vector<std::vector<std::string>> results(rows.size());
  std::atomic<std::size_t> next{0};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u);
  test::TempDir scratch;
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&, w] {
      for (std::size_t i; (i = next++) < rows.size();)
        results[i] = RunRow(f, *rows[i], scratch.path() / ("w" + std::to_string(w)));
    });
  }
  for (auto& t : pool) t.join();
  std::size_t failed = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (results[i].empty()) continue;
    ++failed;
    ADD_FAILURE() << rows[i]->Name() << ":" << Join(results[i]);
  }
  std::printf("damaged start: %zu rows, %zu failed%s\n", rows.size(), failed,
              cones && !f.gpu ? " (no GPU: no cone pictures to damage)" : "");
}

bool Under(const Row& r, const std::string& prefix) { return r.path.rfind(prefix, 0) == 0; }

// Every file and folder the game left is decided by a pattern: a new one fails here until
// the map says what its damage does.
TEST(DamagedStart, EveryPathOfThePlayedDataHasAnExpectation) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer build's program is too slow for the table";
  Fixture& f = TheFixtureWithCones();
  ASSERT_TRUE(f.problem.empty()) << f.problem;
  EXPECT_TRUE(f.unplanned.empty()) << "no expectation for:" << Join(f.unplanned);
  // The fixture holds what the rows are about.
  const Values& v = f.values;
  EXPECT_EQ(v.level, "5");
  EXPECT_NE(v.money, "0");
  EXPECT_NE(v.gems, "0") << "the mystery box's gems";
  EXPECT_EQ(v.album.size(), 4u);
  EXPECT_EQ(v.gallery, "1");
  for (const char* path : {"store/keys.json", "store/keys.json.bak", "store/journal.bin", "prefs.json", "data.bin",
                           "publisher.json", "events.jsonl", "Mesh/1/Img.png", "Mesh/1/HasDecorate"})
    EXPECT_TRUE(fs::exists(f.data / path)) << path;
}

TEST(DamagedStart, TheSaveStore) {
  RunRows([](const Row& r) { return Under(r, "store"); });
}
TEST(DamagedStart, TheCreationArchive) {
  RunRows([](const Row& r) { return Under(r, "Mesh"); });
}
TEST(DamagedStart, TheOtherFiles) {
  RunRows([](const Row& r) { return !Under(r, "store") && !Under(r, "Mesh"); }, true);
}

}  // namespace
}  // namespace ss
