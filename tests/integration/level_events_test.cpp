// The reports of whole levels as the program writes them: softserve autoplays two levels
// from a first launch, and its events.jsonl holds every analytics and statistics record of
// each level in the order the game sends them, which the summary tool then reads back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path Program() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "softserve";
}

struct Outcome {
  int code = -1;
  std::string output;
};

Outcome Shell(const std::string& command) {
  Outcome r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// "receiver type name|label" ("-" for a null label).
std::string Brief(const json& r) {
  return r["receiver"].get<std::string>() + " " + r["type"].get<std::string>() + " " + r["name"].get<std::string>() +
         "|" + (r["label"].is_null() ? std::string("-") : r["label"].get<std::string>());
}

bool IsCohort(const std::string& brief) { return brief.rfind("analytics design cohort_", 0) == 0; }

TEST(LevelEvents, AnAutoplayedLevelWritesItsRecordsInTheOrderTheGameSendsThem) {
  ASSERT_TRUE(fs::exists(Program())) << "build the program first: " << Program();
  const char* assets = std::getenv("SS_ASSETS");
  ASSERT_TRUE(assets) << "ctest sets SS_ASSETS to the source tree's assets";
  test::TempDir dir;
  const std::string data = dir.str() + "/data";
  // The shipped publisher settings with no interstitial ever loaded (they wait on a real
  // close) and a one-second triple-reward video, so the bot's run is its levels alone.
  json publisher;
  {
    std::ifstream in(fs::path(assets) / "publisher.json");
    ASSERT_TRUE(in);
    publisher = json::parse(in);
  }
  for (auto& [name, ad] : publisher["ads"].items())
    if (ad["kind"] == "interstitial") ad["ready"] = "never";
  publisher["ads"]["gold_tpql"]["videoSeconds"] = 1;
  const std::string settings = dir.str() + "/publisher.json";
  std::ofstream(settings) << publisher.dump();
  // The CPU side alone (the null device): the records do not depend on the pictures.
  const Outcome run = Shell("__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null LP_NUM_THREADS=2 '" + Program().string() +
                            "' --headless --autoplay 2 --fixed-dt 0.0166667 --seed 5 --data-dir '" + data +
                            "' --publisher '" + settings + "'");
  ASSERT_EQ(run.code, 0) << run.output;

  std::vector<json> records;
  {
    std::ifstream in(data + "/events.jsonl");
    ASSERT_TRUE(in) << "no events file in " << data;
    for (std::string line; std::getline(in, line);) records.push_back(json::parse(line));
  }
  ASSERT_FALSE(records.empty());
  std::vector<std::string> order, cohorts, others;
  for (const json& r : records) {
    EXPECT_EQ(r["run"], records.front()["run"]) << "one run, one id";
    const std::string brief = Brief(r);
    // The cohorts follow 2 s after the first level loads and the ad requests follow the
    // bot's choice; both are checked apart from the level's fixed sequence.
    if (IsCohort(brief))
      cohorts.push_back(brief), order.push_back("(cohort)");
    else if (r["type"] == "design")
      others.push_back(brief);
    else
      order.push_back(brief);
  }

  // The durations are real milliseconds: positive decimal text, read before comparing.
  std::vector<double> durations;
  for (std::string& line : order) {
    const std::string prefix = "publisher custom um_ plus_game_level_game_duration|";
    if (line.rfind(prefix, 0) == 0 && line != prefix + "0") {
      durations.push_back(std::stod(line.substr(prefix.size())));
      line = prefix + "(ms)";
    }
  }
  ASSERT_EQ(durations.size(), 2u);
  for (double ms : durations) EXPECT_GT(ms, 0);

  const std::string status = "publisher custom um_ plus_game_level_game_status|";
  const std::string duration = "publisher custom um_ plus_game_level_game_duration|";
  auto entry = [&](int n) {
    const std::string l = std::to_string(n);
    return std::vector<std::string>{"publisher custom app_loading_show|-",
                                    "publisher custom app_home_show|-",
                                    "publisher custom L_" + l + "|关卡" + l,
                                    "publisher level_start L_" + l + "|-",
                                    status + "0",
                                    duration + "0"};
  };
  auto play = [&](int n) {
    const std::string l = std::to_string(n);
    return std::vector<std::string>{"analytics progression Level " + l + "|start",
                                    "analytics progression Level " + l + "|complete", status + "1",
                                    duration + "(ms)", "publisher level_finish L_" + l + "|"};
  };
  std::vector<std::string> expected = {"analytics initialize |-"};
  for (int level : {1, 2}) {
    for (auto& s : entry(level)) expected.push_back(s);
    for (auto& s : play(level)) expected.push_back(s);
  }
  // The run ends on the home screen of the level after the last one played.
  for (auto& s : entry(3)) expected.push_back(s);
  // The two cohort events come once, after the first level's entry; where among its pour
  // they fall depends on how soon the bot starts pouring.
  ASSERT_EQ(cohorts.size(), 2u);
  EXPECT_TRUE(cohorts[0] == "analytics design cohort_0|-" || cohorts[0] == "analytics design cohort_1|-") << cohorts[0];
  EXPECT_TRUE(cohorts[1] == "analytics design cohort_2|-" || cohorts[1] == "analytics design cohort_3|-") << cohorts[1];
  std::vector<std::string> withoutCohorts;
  std::size_t firstCohort = order.size();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == "(cohort)")
      firstCohort = std::min(firstCohort, withoutCohorts.size());
    else
      withoutCohorts.push_back(order[i]);
  }
  EXPECT_EQ(withoutCohorts, expected);
  EXPECT_GT(firstCohort, 6u) << "not before the first level's entry";
  EXPECT_LE(firstCohort, 11u) << "within the first level";
  // A rewarded-ad request is the only other kind of design event the bot can cause.
  for (const std::string& o : others) EXPECT_EQ(o.rfind("analytics design Rewarded", 0), 0u) << o;

  // The summary tool reads the same file back, level by level.
  const fs::path tool = fs::path(assets).parent_path() / "scripts" / "events-summary";
  const Outcome summary = Shell("python3 '" + tool.string() + "' --json '" + data + "'");
  ASSERT_EQ(summary.code, 0) << summary.output;
  const json runs = json::parse(summary.output);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0]["levels"].size(), 3u);
  EXPECT_EQ(runs[0]["levels"][2]["entered"], 1);
  EXPECT_EQ(runs[0]["levels"][2]["started"], 0);
  for (int i = 0; i < 2; ++i) {
    const json& level = runs[0]["levels"][i];
    EXPECT_EQ(level["level"], i + 1);
    EXPECT_EQ(level["entered"], 1);
    EXPECT_EQ(level["started"], 1);
    EXPECT_EQ(level["completed"], 1);
    ASSERT_EQ(level["durationsMs"].size(), 1u);
    EXPECT_NEAR(level["durationsMs"][0].get<double>(), durations[static_cast<std::size_t>(i)], 1e-3);
  }
}

}  // namespace
}  // namespace ss
