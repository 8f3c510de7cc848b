// The program killed with SIGKILL, again and again, on one data directory carried from
// run to run: autoplayed levels killed while pouring, on the match panel, while finishing
// and while the creation is archived, and replayed shop purchases and wheel spins killed
// around their payments. Every run reports the saves the store made durable on --ack-fd;
// after each kill the next start must load cleanly (no damage line, no crash) and find
// the progress of the last acknowledged save, or that save plus one whole update (the one
// the kill may have caught between its sync and its line): never less, never half of one.
// Every archived level must hold all its files and its picture. The seed is printed on
// failure; SS_KILL_SEED=N reproduces a run, SS_KILL_COUNT=N changes the number of kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/CreationArchive.h"
#include "persistence/SaveKeys.h"
#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kDt = "0.0166667";
constexpr int kDefaultKills = 200;
// Gem prizes of the wheel (config/wheel.json's rewardCount) and the shop's page prices.
const std::set<double> kWheelGems = {10, 20, 30, 50, 100, 150};
double PagePrice(int cone) {
  switch (cone / 9) {
    case 0: return 100;
    case 1: return 150;
    case 3: return 250;
    default: return 0;
  }
}
bool Epic(int cone) { return cone >= 18 && cone < 27; }

fs::path Program() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "softserve";
}

// --- the progress an ack line reports --------------------------------------------------

struct Progress {
  int level = 1;
  double money = 0, gem = 0, star = 0;
  std::set<int> cones;
  int equipped = 0, bg = 0, spins = 0;
  bool firstSpin = true;
  std::set<int> archive;

  bool SameBesidesArchive(const Progress& o) const {
    return level == o.level && money == o.money && gem == o.gem && star == o.star && cones == o.cones &&
           equipped == o.equipped && bg == o.bg && spins == o.spins && firstSpin == o.firstSpin;
  }
  std::string Text() const {
    std::ostringstream s;
    s.precision(17);
    s << "level=" << level << " money=" << money << " gem=" << gem << " star=" << star << " cones=";
    for (int c : cones) s << c << ",";
    s << " equipped=" << equipped << " bg=" << bg << " spins=" << spins << " firstSpin=" << firstSpin << " archive=";
    for (int l : archive) s << l << ",";
    return s.str();
  }
};

std::set<int> IdSet(const std::string& text) {
  std::set<int> ids;
  if (text == "-") return ids;
  std::stringstream in(text);
  for (std::string id; std::getline(in, id, ',');) ids.insert(std::stoi(id));
  return ids;
}

struct Ack {
  std::string keys;  // the keys the update changed; "commit" for an archive swap
  Progress progress;
};

std::optional<Ack> ParseAck(const std::string& line) {
  std::istringstream in(line);
  std::string word, seq;
  in >> word >> seq;
  if (word != "ack") return std::nullopt;
  Ack a;
  std::map<std::string, std::string> f;
  while (in >> word) {
    const auto eq = word.find('=');
    if (eq == std::string::npos) {
      a.keys = word;  // "commit"
      continue;
    }
    f[word.substr(0, eq)] = word.substr(eq + 1);
  }
  if (f.count("keys")) a.keys = f["keys"];
  Progress& p = a.progress;
  p.level = std::stoi(f.at("level"));
  p.money = std::stod(f.at("money"));
  p.gem = std::stod(f.at("gem"));
  p.star = std::stod(f.at("star"));
  p.cones = IdSet(f.at("cones"));
  p.equipped = std::stoi(f.at("equipped"));
  p.bg = std::stoi(f.at("bg"));
  p.spins = std::stoi(f.at("spins"));
  p.firstSpin = f.at("firstSpin") == "1";
  p.archive = IdSet(f.at("archive"));
  return a;
}

// The one whole update that may stand between the last acknowledged progress and what a
// start finds (a kill between a save's sync and its line); empty when `now` is `acked` or
// `acked` plus one such update, else what is wrong.
std::string UnexplainedChange(const Progress& acked, const Progress& now) {
  std::string problem;
  for (int level : acked.archive)
    if (!now.archive.count(level)) problem += "archived level " + std::to_string(level) + " is gone; ";
  int added = 0;
  for (int level : now.archive) added += acked.archive.count(level) ? 0 : 1;
  if (added > 1) problem += "more than one level was archived without an ack; ";
  if (!problem.empty() || now.SameBesidesArchive(acked)) return problem;

  Progress rest = now;
  auto same = [&](const Progress& expected) { return rest.SameBesidesArchive(expected); };
  // The level's end: the payout and the next level together.
  {
    Progress e = acked;
    e.level = acked.level + 1;
    e.money = now.money;
    if (now.money >= acked.money && same(e)) return {};
  }
  // The first launch's cone.
  if (acked.cones.empty()) {
    Progress e = acked;
    e.cones = {0};
    if (same(e)) return {};
  }
  // The match panel's star, a mystery-box gem.
  {
    Progress e = acked;
    e.star = acked.star + 1;
    if (same(e)) return {};
    e = acked;
    e.gem = acked.gem + 1;
    if (same(e)) return {};
  }
  // A cone bought in the shop: the page's price, the cone, equipped.
  std::vector<int> newCones;
  for (int c : now.cones)
    if (!acked.cones.count(c)) newCones.push_back(c);
  bool conesGrew = std::includes(now.cones.begin(), now.cones.end(), acked.cones.begin(), acked.cones.end());
  if (conesGrew && newCones.size() == 1 && !Epic(newCones[0])) {
    Progress e = acked;
    e.cones = now.cones;
    e.equipped = newCones[0];
    e.gem = acked.gem - PagePrice(newCones[0]);
    if (same(e)) return {};
  }
  // A wheel prize with the spin's cost: 3 stars (or nothing for a free spin), the first
  // spin's flag, and the gems or an epic cone.
  for (double starCost : {3.0, 0.0}) {
    for (int spinUsed : {0, 1}) {
      Progress e = acked;
      e.star = acked.star - starCost;
      e.spins = acked.spins + spinUsed;
      e.firstSpin = false;
      if (starCost > 0 && spinUsed > 0) continue;
      if (kWheelGems.count(now.gem - acked.gem)) {
        Progress g = e;
        g.gem = now.gem;
        if (same(g)) return {};
      }
      if (conesGrew && newCones.size() == 1 && Epic(newCones[0])) {
        Progress c = e;
        c.cones = now.cones;
        c.equipped = newCones[0];
        if (same(c)) return {};
      }
    }
  }
  return "the start found " + now.Text() + " after the last acknowledged " + acked.Text() +
         ": that is neither the same nor one whole update past it";
}

// Every level folder the archive lists holds each of its strands' files and its picture.
std::string HalfWrittenFolders(const std::string& dataDir) {
  std::string problem;
  const fs::path root = fs::path(dataDir) / "Mesh";
  std::error_code ec;
  for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".swap-") != std::string::npos) continue;  // work folders: never listed
    std::set<std::string> files;
    for (auto& f : fs::directory_iterator(it->path())) files.insert(f.path().filename().string());
    int meshes = 0;
    while (files.count(std::to_string(meshes) + ".mesh")) ++meshes;
    std::vector<std::string> missing;
    for (int k = 0; k < meshes; ++k)
      for (const std::string& c : {CreationArchive::ColorFileName(1, k), CreationArchive::ColorFileName(2, k)})
        if (!files.count(c)) missing.push_back(c);
    for (const char* f : {CreationArchive::kPictureName, CreationArchive::kDecoratedName})
      if (!files.count(f)) missing.push_back(f);
    std::size_t expected = static_cast<std::size_t>(meshes) * 3 + 2 - missing.size();
    if (meshes == 0) missing.push_back("0.mesh");
    if (files.size() != expected) missing.push_back("(" + std::to_string(files.size()) + " files in all)");
    if (missing.empty()) continue;
    problem += "Mesh/" + name + " lacks";
    for (const std::string& m : missing) problem += " " + m;
    problem += "; ";
  }
  return problem;
}

// --- running the program ---------------------------------------------------------------

struct Child {
  pid_t pid = -1;
  int fd = -1;
  std::string buffer;
  std::vector<std::string> lines;  // every line so far, in order
  int status = 0;
  bool killed = false;
  Clock::time_point started = Clock::now();

  // Waits up to `seconds` for lines; false once the program has closed the channel.
  bool Read(double seconds) {
    pollfd p{fd, POLLIN, 0};
    const int wait = static_cast<int>(std::max(0.0, seconds) * 1000);
    if (::poll(&p, 1, wait) <= 0) return true;
    char chunk[8192];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    for (std::size_t end; (end = buffer.find('\n')) != std::string::npos;) {
      lines.push_back(buffer.substr(0, end));
      buffer.erase(0, end + 1);
    }
    return true;
  }
  void Kill() {
    ::kill(pid, SIGKILL);
    killed = true;
  }
  // Reads what is left (a dead program's lines are all in the pipe) and reaps it.
  void Finish() {
    while (Read(5)) {
    }
    ::close(fd);
    ::waitpid(pid, &status, 0);
  }
};

Child Start(const std::vector<std::string>& args, const std::string& logFile) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  Child r;
  r.pid = ::fork();
  if (r.pid == 0) {
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::dup2(pipeFds[1], 3);
    for (int fd = 4; fd < 256; ++fd) ::close(fd);
    std::vector<std::string> all = {Program().string()};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--ack-fd");
    all.push_back("3");
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  r.fd = pipeFds[0];
  return r;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines of a start that tell of damage or a failure, up to its first save.
std::string StartProblems(const std::string& log) {
  std::string problems;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool store = lower.find("save store") != std::string::npos || lower.find("archive") != std::string::npos ||
                       lower.find("data file") != std::string::npos || lower.find("存储失败") != std::string::npos;
    if (lower.find("damaged") != std::string::npos || lower.find("set aside") != std::string::npos ||
        (store && lower.rfind("[error]", 0) == 0))
      problems += line + "\n";
  }
  return problems;
}

// --- the phases ------------------------------------------------------------------------

enum class Phase { Pouring, MatchPanel, Finishing, Archive, Shop, Wheel, Other };
const char* Name(Phase p) {
  switch (p) {
    case Phase::Pouring: return "pouring";
    case Phase::MatchPanel: return "match panel";
    case Phase::Finishing: return "finishing";
    case Phase::Archive: return "archive save";
    case Phase::Shop: return "shop purchase";
    case Phase::Wheel: return "wheel spin";
    case Phase::Other: break;
  }
  return "other";
}
constexpr Phase kAimed[] = {Phase::Pouring, Phase::MatchPanel, Phase::Finishing,
                            Phase::Archive, Phase::Shop,       Phase::Wheel};
constexpr Phase kCalibration[] = {Phase::Pouring, Phase::Shop, Phase::Wheel};

// Where an autoplayed level was when it died, from the last lines it sent.
Phase LevelPhase(const std::vector<std::string>& lines) {
  Phase p = Phase::Other;
  bool saving = false;
  for (const std::string& l : lines) {
    if (l.rfind("mark home", 0) == 0 || l.rfind("mark mystery-box", 0) == 0 || l.rfind("mark prop", 0) == 0)
      p = Phase::Pouring;
    if (l.rfind("mark finished", 0) == 0) p = Phase::MatchPanel;
    if (l.rfind("mark match", 0) == 0) p = Phase::Finishing;
    if (l.find(" keys=Mesh/") != std::string::npos) saving = true;
    if (l.find(" commit ") != std::string::npos) saving = false;
  }
  return saving ? Phase::Archive : p;
}

std::string Events(const std::vector<std::pair<int, std::pair<int, int>>>& taps) {
  nlohmann::json events = nlohmann::json::array();
  for (const auto& [frame, at] : taps) {
    events.push_back({{"frame", frame}, {"type", "down"}, {"x", at.first}, {"y", at.second}});
    events.push_back({{"frame", frame + 1}, {"type", "up"}, {"x", at.first}, {"y", at.second}});
  }
  return nlohmann::json{{"events", events}}.dump();
}

// Screen places (1080 x 1920, from the top left) of the buttons the replays press.
constexpr std::pair<int, int> kShopButton{975, 536}, kCostButton{540, 1385}, kWheelButton{975, 696},
    kStarSpin{345, 1395}, kTakePrize{540, 1230};
constexpr int kShopPresses = 8, kShopEvery = 75, kSpins = 4, kSpinEvery = 360;

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the kill test runs in the release build (the sanitizer build is too slow for it)";
#endif
    ASSERT_TRUE(fs::exists(Program())) << "build the program first: " << Program();
    data = dir.str() + "/data";
    // No ad is ever ready: a rewarded video or a card plays on real time, which would
    // make the runs long and their phases' lengths a matter of the machine's load.
    std::ifstream in(std::string(std::getenv("SS_ASSETS") ? std::getenv("SS_ASSETS") : "assets") + "/publisher.json");
    nlohmann::json publisher = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(publisher.is_object());
    for (auto& [name, ad] : publisher["ads"].items()) ad["ready"] = "never";
    std::ofstream(dir.str() + "/publisher.json") << publisher.dump();
    // Nothing needs drawing, and the null device keeps the runs short; a program without
    // the switch gets no GL instead (the runs then say "null" in their first lines).
    std::string help;
    {
      Child h = Start({"--help"}, dir.str() + "/help.txt");
      h.Finish();
      help = ReadText(dir.str() + "/help.txt");
    }
    nullDevice = help.find("--null-device") != std::string::npos;
    if (!nullDevice) ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent", 1);
    std::vector<std::pair<int, std::pair<int, int>>> shop = {{20, kShopButton}};
    for (int i = 0; i < kShopPresses; ++i) shop.push_back({60 + i * kShopEvery, kCostButton});
    std::ofstream(dir.str() + "/shop.json") << Events(shop);
    std::vector<std::pair<int, std::pair<int, int>>> wheel = {{20, kWheelButton}};
    for (int i = 0; i < kSpins; ++i) {
      wheel.push_back({70 + i * kSpinEvery, kStarSpin});
      wheel.push_back({70 + i * kSpinEvery + 330, kTakePrize});
    }
    std::ofstream(dir.str() + "/wheel.json") << Events(wheel);
  }

  std::vector<std::string> Common(std::uint32_t seed) const {
    std::vector<std::string> args = {"--headless", "--data-dir", data, "--fixed-dt", kDt, "--seed", std::to_string(seed),
                                     "--publisher", dir.str() + "/publisher.json"};
    if (nullDevice) args.push_back("--null-device");
    return args;
  }

  // The progress as the game's stores read it, in this process (the program is not
  // running): what an ack line would report.
  static Progress Read(SaveStore& store) {
    SaveKeys keys(store);
    Progress p;
    p.level = keys.Level();
    p.money = keys.Money();
    p.gem = keys.Gem();
    p.star = keys.Star();
    for (int c : keys.UnlockedCones()) p.cones.insert(c);
    p.equipped = keys.EquippedCone();
    p.bg = keys.Bg();
    p.spins = keys.FreeSpinTimes();
    p.firstSpin = !store.Exists(SaveKeys::kFirstSpin) || store.LoadBool(SaveKeys::kFirstSpin).value_or(true);
    CreationArchive archive(store);
    archive.Repair();
    for (int level : archive.ListLevels())
      if (archive.HasPic(level)) p.archive.insert(level);
    return p;
  }

  static bool NeedsStock(const Progress& p) {
    // The shop opens on the equipped cone's page: the first page must be it, with a cone
    // left to sell.
    return p.gem < 1000 || p.star < 12 || p.equipped >= 9 ||
           std::count_if(p.cones.begin(), p.cones.end(), [](int c) { return c < 9; }) >= 9;
  }

  // Gives the save the gems and stars the shop and the wheel spend, and puts a sold-out
  // first page back on sale, in this process. This start, too, must find the last
  // acknowledged progress and log no damage. Returns the progress the next start must find.
  Progress Stock(const Progress& acked) {
    LogCapture log;
    SaveStore store(data);
    const Progress found = Read(store);
    EXPECT_EQ(UnexplainedChange(acked, found), "");
    for (const LogRecord& r : log.records())
      EXPECT_TRUE(r.level != LogLevel::Error && r.text.find("damaged") == std::string::npos) << r.text;
    StoreBatch b;
    b.SaveDouble(SaveKeys::kGem, found.gem + 20000).SaveDouble(SaveKeys::kStar, found.star + 300);
    if (std::count_if(found.cones.begin(), found.cones.end(), [](int c) { return c < 9; }) >= 9) {
      std::vector<std::int32_t> cones;
      for (int c : found.cones)
        if (c == 0 || c >= 9) cones.push_back(c);
      b.SaveIntList(SaveKeys::kUnlockedCones, cones);
    }
    b.SaveInt(SaveKeys::kEquippedCone, 0);
    EXPECT_TRUE(store.Save(b));
    return Read(store);
  }

  test::TempDir dir;
  std::string data;
  bool nullDevice = false;
};

TEST_F(KillTest, KilledRunsNeverLoseAnAcknowledgedSaveNorKeepHalfAnUpdate) {
  const char* seedText = std::getenv("SS_KILL_SEED");
  const std::uint32_t seed = seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                                      : std::random_device{}();
  const char* countText = std::getenv("SS_KILL_COUNT");
  const int kills = countText ? std::max(6, std::atoi(countText)) : kDefaultKills;
  SCOPED_TRACE("seed " + std::to_string(seed) + " (SS_KILL_SEED=" + std::to_string(seed) + " reproduces it)");
  std::mt19937 rng(seed);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  const Clock::time_point began = Clock::now();

  // Wall seconds each phase lasts, from the line that opens it, learnt from the runs that
  // lived through it (a first guess until then).
  std::map<Phase, double> span = {{Phase::Pouring, 3},  {Phase::MatchPanel, 1}, {Phase::Finishing, 1.5},
                                  {Phase::Archive, 0.3}, {Phase::Shop, 0.8},      {Phase::Wheel, 1.5}};
  auto learn = [&](Phase p, Clock::time_point from, Clock::time_point to) {
    span[p] = 0.5 * span[p] + 0.5 * std::chrono::duration<double>(to - from).count();
  };

  Progress acked;  // a first launch's defaults until the first ack
  std::map<Phase, int> landed, lived;
  int killed = 0, runs = 0;
  std::string lastLog;

  while (killed < kills) {
    ASSERT_LT(runs, kills * 2 + 3) << "too many runs ended before their kill";
    // The first three runs live through a level, the shop replay and the wheel replay, to
    // learn how long each phase takes on this machine; then the aims take turns.
    const bool calibrating = runs < 3;
    const Phase aim = calibrating ? kCalibration[runs] : kAimed[static_cast<std::size_t>(runs) % 6];
    const std::uint32_t runSeed = seed + static_cast<std::uint32_t>(runs);
    const std::string log = dir.str() + "/run-" + std::to_string(runs % 2) + ".log";
    SCOPED_TRACE("run " + std::to_string(runs) + " aimed at " + Name(aim));
    std::vector<std::string> args = Common(runSeed);
    bool freshStart = true;  // the program's own start is checked at its first ack
    if (aim == Phase::Shop || aim == Phase::Wheel) {
      if (NeedsStock(acked)) {
        acked = Stock(acked);
        freshStart = false;
      }
      args.insert(args.end(), {"--input",
                               dir.str() + (aim == Phase::Shop ? "/shop.json" : "/wheel.json"), "--frames",
                               std::to_string(aim == Phase::Shop ? 60 + kShopPresses * kShopEvery + 60
                                                                 : 70 + kSpins * kSpinEvery + 30)});
    } else {
      args.insert(args.end(), {"--autoplay", "1"});
    }
    Child run = Start(args, log);
    ++runs;

    // The moment: a random time into the aimed phase, after the line that opens it.
    std::optional<Clock::time_point> killAt;
    bool triggered = false;
    const int nthPayment = 1 + static_cast<int>(rng() % 2);
    std::map<std::string, Clock::time_point> first;  // when each kind of line first came
    std::vector<Clock::time_point> payments;
    std::size_t seen = 0;
    bool started = false;
    for (;;) {
      const double wait = killAt ? std::chrono::duration<double>(*killAt - Clock::now()).count() : 1.0;
      if (killAt && wait <= 0) {
        run.Kill();
        break;
      }
      if (!run.Read(std::min(wait, 1.0))) break;
      ASSERT_LT(std::chrono::duration<double>(Clock::now() - run.started).count(), 120) << "a run hangs";
      for (; seen < run.lines.size(); ++seen) {
        const std::string& line = run.lines[seen];
        const Clock::time_point now = Clock::now();
        std::optional<Ack> ack = ParseAck(line);
        if (ack) {
          // Each line is one whole update past the one before; the first one of a run is
          // what its start loaded, one update at most past the last run's last line.
          const std::string problem = UnexplainedChange(acked, ack->progress);
          ASSERT_TRUE(problem.empty()) << problem << "\nline: " << line
                                       << (started ? "" : "\n(the start after the last run) last log:\n" + lastLog);
          if (!started && freshStart) {
            const std::string damage = StartProblems(ReadText(log));
            ASSERT_TRUE(damage.empty()) << "the start after the kill logged:\n" << damage;
          }
          started = true;
          acked = ack->progress;
        }
        std::string kind = line.substr(0, line.find(' ', 5));
        if (ack && ack->keys.find("Mesh/") != std::string::npos) kind = "mesh";
        if (ack && ack->keys == "commit") kind = "commit";
        if (ack && ack->keys.find("level") != std::string::npos && ack->keys.find("money") != std::string::npos)
          kind = "level end";
        const bool purchase = ack && ack->keys.find("unlockedCones") != std::string::npos &&
                              ack->keys.find("gem") != std::string::npos && ack->keys.find("star") == std::string::npos;
        const bool prize = ack && ack->keys.find("star") != std::string::npos &&
                           (ack->keys.find("gem") != std::string::npos ||
                            ack->keys.find("unlockedCones") != std::string::npos);
        first.emplace(kind, now);
        auto trigger = [&](Phase p, double from, double to) {
          if (aim != p || triggered || calibrating) return;
          triggered = true;
          killAt = now + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(uniform(from, to) * span[p]));
        };
        if (kind == "mark home") trigger(Phase::Pouring, 0.05, 0.95);
        if (kind == "mark finished") trigger(Phase::MatchPanel, 0.0, 1.0);
        if (kind == "mark match") trigger(Phase::Finishing, 0.0, 1.0);
        if (kind == "mesh") trigger(Phase::Archive, 0.0, 1.0);
        if ((aim == Phase::Shop && purchase) || (aim == Phase::Wheel && prize)) {
          payments.push_back(now);
          if (static_cast<int>(payments.size()) == nthPayment) trigger(aim, 0.0, 1.0);
        }
      }
    }
    run.Finish();
    lastLog = ReadText(log);
    // What this run lived through tells how long each phase lasts.
    auto learnBetween = [&](Phase p, const char* from, const char* to) {
      if (first.count(from) && first.count(to)) learn(p, first[from], first[to]);
    };
    learnBetween(Phase::Pouring, "mark home", "mark finished");
    learnBetween(Phase::MatchPanel, "mark finished", "mark match");
    learnBetween(Phase::Finishing, "mark match", "level end");
    learnBetween(Phase::Archive, "mesh", "commit");
    for (std::size_t i = 1; i < payments.size(); ++i) learn(aim, payments[i - 1], payments[i]);

    if (!run.killed) {
      // A run that ended by itself (its level played, its replay over) ended well.
      ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << lastLog;
      ++lived[aim];
      if (std::getenv("SS_KILL_VERBOSE"))
        std::printf("run %d aimed at %s lived: %zu payments, %zu lines\n", runs, Name(aim), payments.size(),
                    run.lines.size());
      continue;
    }
    ++killed;
    Phase at = LevelPhase(run.lines);
    if (aim == Phase::Shop || aim == Phase::Wheel) at = payments.empty() ? Phase::Other : aim;
    ++landed[at];
    const std::string half = HalfWrittenFolders(data);
    ASSERT_TRUE(half.empty()) << half;
  }

  // The last kill's state, through one more start that runs to its end with a report.
  const std::string report = dir.str() + "/report.json";
  std::vector<std::string> args = Common(seed);
  args.insert(args.end(), {"--frames", "30", "--report", report});
  Child last = Start(args, dir.str() + "/last.log");
  last.Finish();
  const std::string lastRunLog = ReadText(dir.str() + "/last.log");
  EXPECT_TRUE(WIFEXITED(last.status) && WEXITSTATUS(last.status) == 0) << lastRunLog;
  EXPECT_EQ(StartProblems(lastRunLog), "");
  std::optional<Progress> loaded;
  for (const std::string& line : last.lines)
    if (auto ack = ParseAck(line); ack && !loaded) loaded = ack->progress;
  ASSERT_TRUE(loaded) << lastRunLog;
  EXPECT_EQ(UnexplainedChange(acked, *loaded), "");
  nlohmann::json written = nlohmann::json::parse(ReadText(report), nullptr, false);
  ASSERT_TRUE(written.is_object());
  EXPECT_EQ(written["frames"], 30);
  EXPECT_EQ(HalfWrittenFolders(data), "");

  std::string counts;
  for (Phase p : kAimed) counts += std::string(Name(p)) + " " + std::to_string(landed[p]) + ", ";
  counts += "other " + std::to_string(landed[Phase::Other]) + "; runs that lived:";
  for (auto& [p, n] : lived) counts += std::string(" ") + Name(p) + " " + std::to_string(n);
  std::printf("kill test: %d kills in %d runs over %.0f s (seed %u): %s\n", killed, runs,
              std::chrono::duration<double>(Clock::now() - began).count(), seed, counts.c_str());
  // Every phase took its share of the kills.
  for (Phase p : kAimed) EXPECT_GE(landed[p], std::max(1, kills / 30)) << Name(p) << "; " << counts;
}

}  // namespace
}  // namespace ss
