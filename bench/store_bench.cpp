// Save-store costs: one key update including its durable write, with no gallery and with
// the full 999 gallery containers present (the cost must not grow with them), beside the
// same single-row update in SQLite (WAL, synchronous=FULL: like ours, synced before it is
// acknowledged); and opening the store with 999 containers.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGallery = 999;
// The tag loops index this table up to 7, so its length and their bound must change together. The
// update benchmarks address coneID by name, so it has to stay in the table.
const char* kTags[] = {"creamID", "decorationID", "coneID", "procedural", "color1", "color2", "color3"};

// Owns a temporary directory for the length of one benchmark. Declare it before the store that
// works in it: locals are destroyed in reverse order, so the store is closed before its files are
// removed.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    // On the same disk as real saves would be (not a RAM disk), so syncs cost what they cost.
    std::string base = (std::filesystem::temp_directory_path() / "softserve-bench-XXXXXX").string();
    // mkdtemp fills in the X characters inside base's own buffer and returns a pointer to it, so
    // the name is copied into path before base goes away.
    path = mkdtemp(base.data());
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Writes three plain keys, then seven tags per container with the value i + t: container 499 gets
// coneID = 499 + 2 = 501. BM_SqliteUpdate inserts gallery rows with the same keys and values, so a
// change here belongs there too.
void FillGallery(ss::SaveStore& store, int containers) {
  store.SaveInt("level", 12);
  store.SaveDouble("money", 1234);
  store.SaveString("firstTime", "done");
  for (int i = 0; i < containers; ++i) {
    std::string c = "galleryData_" + std::to_string(i) + "?tag=";
    for (int t = 0; t < 7; ++t) store.SaveInt(c + kTags[t], i + t);
  }
}

// Median and 99th percentile per benchmark name, for the summary after the run.
std::map<std::string, std::pair<double, double>>& Figures() {
  static std::map<std::string, std::pair<double, double>> f;
  return f;
}

// Sorts the samples in place and files the figures under label, which main looks up by its exact
// text. A second run with the same label replaces the first.
void Report(benchmark::State& state, std::vector<double>& us, const std::string& label) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  double median = us[us.size() / 2];
  // With 400 samples this is index 396, leaving three slower ones above it; with 50 it is index
  // 49, the slowest.
  double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  Figures()[label] = {median, p99};
}

void BM_StoreUpdate(benchmark::State& state) {
  ss::Log::SetConsole(false);
  ScratchDir dir;
  int containers = static_cast<int>(state.range(0));
  {
    // The filling store is destroyed at the end of this block, so the measured one opens from what
    // is on disk.
    ss::SaveStore fill(dir.path);
    FillGallery(fill, containers);
  }
  ss::SaveStore store(dir.path);
  // The update the game makes most often in a gallery-sized store: one tag of one entry
  // (and, in the second variant, a plain key such as "money").
  const bool tagged = state.range(1) == 1;
  // With 999 containers the tagged key is in the middle, galleryData_499. With none, the first
  // update creates galleryData_0 and the later ones overwrite it.
  const std::string key = tagged ? "galleryData_" + std::to_string(containers / 2) + "?tag=coneID" : "money";
  std::vector<double> us;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // The rising n gives each update a value different from the one before, so none rewrites what
    // is already stored.
    bool ok = tagged ? store.SaveInt(key, ++n) : store.SaveDouble(key, ++n);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (!ok) state.SkipWithError("save failed");
  }
  Report(state, us, std::string(tagged ? "store tagged " : "store plain ") + std::to_string(containers));
}
BENCHMARK(BM_StoreUpdate)
    ->ArgsProduct({{0, kGallery}, {1, 0}})
    ->ArgNames({"containers", "tagged"})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  // On an error SQLite allocates the message itself, hence sqlite3_free. The failure is only
  // printed and the caller carries on.
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
    sqlite3_free(err);
  }
}

void BM_SqliteUpdate(benchmark::State& state) {
  ScratchDir dir;
  int containers = static_cast<int>(state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open((dir.path + "/store.db").c_str(), &db);
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, "PRAGMA synchronous=FULL");
  Exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)");
  // One transaction around the whole fill, so the 6993 gallery rows don't each pay for a synced
  // commit.
  Exec(db, "BEGIN");
  Exec(db, "INSERT INTO kv VALUES('level', 12), ('money', 1234), ('firstTime', 1)");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?, ?)", -1, &insert, nullptr);
  for (int i = 0; i < containers; ++i) {
    for (int t = 0; t < 7; ++t) {
      std::string key = "galleryData_" + std::to_string(i) + "?tag=" + kTags[t];
      // SQLITE_TRANSIENT makes SQLite copy the text, because key dies at the end of each pass. The
      // update below can use SQLITE_STATIC, as its key outlives the statement.
      sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 2, i + t);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
  }
  sqlite3_finalize(insert);
  Exec(db, "COMMIT");
  // Without containers there is no gallery row, and an UPDATE that matches nothing still returns
  // SQLITE_DONE, so the benchmark would time an empty write. It updates money instead.
  const std::string key = containers ? "galleryData_" + std::to_string(containers / 2) + "?tag=coneID" : "money";
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "UPDATE kv SET value = ? WHERE key = ?", -1, &update, nullptr);
  std::vector<double> us;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    sqlite3_bind_int(update, 1, ++n);
    sqlite3_bind_text(update, 2, key.c_str(), -1, SQLITE_STATIC);
    // No transaction is open here, so each step commits by itself and the sync falls inside the
    // timed span.
    int rc = sqlite3_step(update);
    sqlite3_reset(update);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (rc != SQLITE_DONE) state.SkipWithError("sqlite update failed");
  }
  // Statements go before the connection: sqlite3_close refuses to close while one is still
  // unfinalized.
  sqlite3_finalize(update);
  sqlite3_close(db);
  Report(state, us, "sqlite " + std::to_string(containers));
}
BENCHMARK(BM_SqliteUpdate)
    ->Arg(0)
    ->Arg(kGallery)
    ->ArgName("containers")
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

void BM_StoreOpen(benchmark::State& state) {
  ss::Log::SetConsole(false);
  ScratchDir dir;
  {
    ss::SaveStore fill(dir.path);
    FillGallery(fill, kGallery);
  }
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ss::SaveStore store(dir.path);
    // Opening ends when the game can answer its first gallery question.
    benchmark::DoNotOptimize(store.Exists("galleryData_998"));
    // The sample is taken while the store is still alive, so closing it is not part of the figure.
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  Report(state, us, "open");
}
BENCHMARK(BM_StoreOpen)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto& f = Figures();
  // Checks count first because f[name] would insert a missing label; a benchmark that did not run
  // reads as zeros.
  auto get = [&](const std::string& name) { return f.count(name) ? f[name] : std::pair<double, double>{0, 0}; };
  auto store0 = get("store plain 0");
  auto storeTagged0 = get("store tagged 0");
  auto store999 = get("store tagged 999");
  auto storePlain999 = get("store plain 999");
  auto sql0 = get("sqlite 0");
  auto sql999 = get("sqlite 999");
  auto open = get("open");
  // A filtered run can leave these at zero, and then there is no comparison to print.
  if (sql0.first > 0 && sql999.first > 0 && store999.first > 0) {
    std::printf("\nsummary (median / p99, microseconds)\n");
    std::printf("  store plain update,  0 containers: %8.1f / %8.1f\n", store0.first, store0.second);
    std::printf("  store tagged update, 0 containers: %8.1f / %8.1f\n", storeTagged0.first, storeTagged0.second);
    std::printf("  store tagged update, 999 containers: %6.1f / %8.1f\n", store999.first, store999.second);
    std::printf("  store plain update, 999 containers: %7.1f / %8.1f\n", storePlain999.first, storePlain999.second);
    std::printf("  sqlite update,       0 rows extra: %8.1f / %8.1f\n", sql0.first, sql0.second);
    // 999 containers of seven tags make 6993 rows.
    std::printf("  sqlite update,    6993 rows extra: %8.1f / %8.1f\n", sql999.first, sql999.second);
    std::printf("  ratio store/sqlite (median), 999 containers: %.2f (target <= 2)\n", store999.first / sql999.first);
    std::printf("  growth 0 -> 999 containers (median): store %.2fx, sqlite %.2fx\n",
                store999.first / storeTagged0.first, sql999.first / sql0.first);
    std::printf("  open with 999 containers: %.2f ms median, %.2f ms p99 (target <= 20 ms)\n", open.first / 1000,
                open.second / 1000);
  }
  return 0;
}
