// What a soak run reads from the program: --print-progress gives the saved progress as the
// game's stores read it, and --sample-every samples the process and its live counts as
// the levels go by, beside a final record that must match what is then on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

// The test binary lies one folder below the build root, so one step up drops its name and a second
// drops its folder: /b/tests/t gives /b. The link under /proc makes this independent of the
// working directory.
fs::path BuildRoot() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

// The code stays -1 when the program could not be launched or did not exit by itself, for example
// when a signal ended it. The two texts are kept apart so that JSON is read from stdout without
// log lines from stderr mixed in.
struct Outcome {
  int code = -1;
  std::string out;  // stdout only
  std::string all;  // stdout then stderr
};

Outcome Launch(const fs::path& program, const std::string& args) {
  // The pipe carries stdout alone, so stderr goes through a file. The process id in its name keeps
  // test processes running side by side from sharing it, and calls within one process follow each
  // other.
  const std::string err = (fs::temp_directory_path() / ("soak-test-" + std::to_string(getpid()) + ".err")).string();
  const std::string command = "__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null '" + program.string() + "' " + args +
                              " 2>'" + err + "'";
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
  // pclose waits for the program to end, so the stderr file is complete when it is opened below.
  // The raw status needs the macros: an exit code of 1 arrives as 256 on Linux.
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(err);
  r.all = r.out + std::string(std::istreambuf_iterator<char>(e), {});
  fs::remove(err);
  return r;
}

// Gives JSON null for text that is empty or only newlines, and a discarded value, not an
// exception, when the last line is no JSON.
nlohmann::json LastJsonLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return nullptr;
  const std::size_t start = text.rfind('\n', end);
  // The count may reach beyond the text, where substr stops at the end. For "a\n{}\n", end is 3
  // and start is 1, so the piece begins at 2 and is "{}\n"; the parser skips the trailing newline
  // as whitespace.
  return nlohmann::json::parse(text.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

// gtest builds a new fixture for each test, so each gets its own TempDir and no test sees the
// saves of another.
class SoakSamples : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test's body, so a build without the
  // program gives this one message.
  void SetUp() override { ASSERT_TRUE(fs::exists(game)) << "build the program first: " << game; }
  fs::path game = BuildRoot() / "softserve";
  test::TempDir dir;
  std::string Path(const std::string& name) const { return dir.str() + "/" + name; }
};

// Saves written by the cone tool (every cone unlocked, cone 20 equipped, set amounts) read
// back as written, and a fresh directory as the defaults.
TEST_F(SoakSamples, PrintProgressReadsTheSavesWithTheGamesStores) {
  const fs::path cones = BuildRoot() / "softserve-cones";
  ASSERT_TRUE(fs::exists(cones)) << cones;
  Outcome fresh = Launch(game, "--print-progress --data-dir '" + Path("fresh") + "'");
  ASSERT_EQ(fresh.code, 0) << fresh.all;
  const nlohmann::json empty = LastJsonLine(fresh.out);
  EXPECT_EQ(empty["level"], 1) << fresh.out;
  EXPECT_EQ(empty["money"], 0.0);
  EXPECT_EQ(empty["galleryEntries"], 0);
  EXPECT_TRUE(empty["archiveFolders"].empty());

  Outcome made = Launch(cones, "--unlock-all --equip 20 --money 5000 --gem 1200 --data-dir '" + Path("shop") + "'");
  ASSERT_EQ(made.code, 0) << made.all;
  // Two folders with numbers for names stand in for archived creations, and the text file beside
  // them must be left out of the list.
  fs::create_directories(Path("shop") + "/Mesh/7");
  fs::create_directories(Path("shop") + "/Mesh/12");
  std::ofstream(Path("shop") + "/Mesh/notes.txt") << "a file is not a creation";
  Outcome r = Launch(game, "--print-progress --data-dir '" + Path("shop") + "'");
  ASSERT_EQ(r.code, 0) << r.all;
  const nlohmann::json saved = LastJsonLine(r.out);
  ASSERT_TRUE(saved.is_object()) << r.out;
  EXPECT_EQ(saved["money"], 5000.0);
  EXPECT_EQ(saved["gems"], 1200.0);
  EXPECT_EQ(saved["equippedCone"], 20);
  EXPECT_EQ(saved["unlockedCones"].size(), 36u) << saved.dump();
  // The folders come back as numbers in numeric order. Sorted as text, "12" would stand before
  // "7".
  EXPECT_EQ(saved["archiveFolders"], nlohmann::json::array({7, 12}));
}

TEST_F(SoakSamples, SamplesEveryLevelAndAFinalRecordThatMatchesTheDisk) {
  Outcome r = Launch(game, "--headless --null-device --autoplay 2 --autoplay-all --fixed-dt 0.0166667 --seed 5 --data-dir '" +
                               Path("data") + "' --report '" + Path("report.json") +
                               "' --sample-every 1 --samples '" + Path("samples.jsonl") + "'");
  // The samples and the report are read only after the program has exited with success, so both
  // files are in their final state.
  ASSERT_EQ(r.code, 0) << r.all;
  std::ifstream in(Path("samples.jsonl"));
  std::vector<nlohmann::json> samples;
  for (std::string line; std::getline(in, line);) samples.push_back(nlohmann::json::parse(line, nullptr, false));
  // With a spacing of 1 and two levels to play, the samples are taken at 0, 1 and 2 finished
  // levels.
  ASSERT_EQ(samples.size(), 3u) << "as the first level loads and after each of the two";
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const nlohmann::json& s = samples[i];
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s["levels"], i);
    // The stored level is the one to play next, so it runs one ahead of the finished levels: 1, 2,
    // 3.
    EXPECT_EQ(s["storedLevel"], i + 1);
    EXPECT_GT(s["rssKb"].get<long>(), 1000);
    // The heap the program holds is some of what is resident, never more.
    EXPECT_GT(s["heapKb"].get<long>(), 100);
    EXPECT_LT(s["heapKb"].get<long>(), s["rssKb"].get<long>());
    // Standard input, output and error already account for three descriptors.
    EXPECT_GE(s["fds"].get<int>(), 3);
    EXPECT_GT(s["gameObjects"].get<int>(), 100);
    EXPECT_GT(s["components"].get<int>(), s["gameObjects"].get<int>() / 2);
    // The total takes in both game objects and components, so it cannot be below their sum, though
    // it may count other objects too.
    EXPECT_GE(s["objects"].get<int>(), s["gameObjects"].get<int>() + s["components"].get<int>());
    EXPECT_GT(s["textures"].get<int>(), 0);
    EXPECT_GT(s["buffers"].get<int>(), 0);
    // The bound grows with the index: the first sample must show an empty archive, the last at
    // most two creations.
    EXPECT_LE(s["archived"].get<int>(), static_cast<int>(i)) << "a finished level archives at most one creation";
  }
  EXPECT_GE(samples.back()["archived"].get<int>(), 1);
  std::ifstream reportFile(Path("report.json"));
  const nlohmann::json report = nlohmann::json::parse(reportFile, nullptr, false);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["samples"].size(), 3u);
  // This is a reference into report, which therefore has to stay alive for the comparisons below.
  const nlohmann::json& final = report["autoplay"]["final"];
  // A second process reads the saves after the first has ended, so its values can come only from
  // disk and not from the state the run held in memory.
  Outcome p = Launch(game, "--print-progress --data-dir '" + Path("data") + "'");
  ASSERT_EQ(p.code, 0) << p.all;
  const nlohmann::json saved = LastJsonLine(p.out);
  for (const char* key : {"level", "money", "gems", "stars", "unlockedCones", "equippedCone", "galleryEntries"})
    EXPECT_EQ(final[key], saved[key]) << key;
  // The final record holds the number of folders while --print-progress lists them, so the list's
  // size is compared.
  EXPECT_EQ(final["archiveFolders"], saved["archiveFolders"].size());
  EXPECT_EQ(saved["level"], 3);
}

// The refusal has to come before the samples file is created, and its message names the option
// that is needed.
TEST_F(SoakSamples, SamplesWithoutTheirSpacingAreRefused) {
  Outcome r = Launch(game, "--headless --autoplay 1 --samples '" + Path("s.jsonl") + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.all.find("--sample-every"), std::string::npos) << r.all;
  EXPECT_FALSE(fs::exists(Path("s.jsonl")));
}

}  // namespace
}  // namespace ss
