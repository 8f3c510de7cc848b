// The program itself, run the way people and scripts run it: headless runs with a report,
// a screenshot and scripted input; a bad command line; no display for a window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

// The program sits beside the tests folder of the build tree.
fs::path Program() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "softserve";
}

struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

Outcome Launch(const std::string& args, const std::string& env = "") {
  std::string command = env + " '" + Program().string() + "' " + args + " 2>&1";
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(Program())) << "build the program first: " << Program(); }
  test::TempDir dir;
  std::string Path(const std::string& name) const { return dir.str() + "/" + name; }
};

TEST_F(ProgramRun, HeadlessRunWritesItsReportAndScreenshot) {
  std::ofstream(Path("input.json")) << R"({"events":[{"frame":3,"type":"down","x":540,"y":960},
      {"frame":4,"type":"up","x":540,"y":960},{"frame":5,"type":"key","key":"Escape","action":"press"}]})";
  Outcome r = Launch("--headless --scene engine-demo --frames 12 --fixed-dt 0.05 --seed 3 --data-dir '" + Path("data") +
                     "' --input '" + Path("input.json") + "' --report '" + Path("out/report.json") +
                     "' --screenshot '" + Path("out/shot.png") + "'");
  ASSERT_EQ(r.code, 0) << r.output;

  std::ifstream in(Path("out/report.json"));
  ASSERT_TRUE(in) << r.output;
  nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report["frames"], 12);
  EXPECT_NEAR(report["time"].get<double>(), 0.6, 1e-4);
  EXPECT_NEAR(report["unscaledTime"].get<double>(), 0.6, 1e-4);
  EXPECT_EQ(report["scene"], "engine-demo");
  EXPECT_EQ(report["inputReplay"]["events"], 3);
  EXPECT_EQ(report["inputReplay"]["finished"], true);
  EXPECT_EQ(report["audio"], "muted (headless)");

  // The screenshot is a PNG at the UI's reference size (or, on a machine without EGL, the
  // run says why there is none).
  if (report["renderer"].get<std::string>() != "null") {
    std::ifstream png(Path("out/shot.png"), std::ios::binary);
    ASSERT_TRUE(png) << r.output;
    std::array<unsigned char, 24> head{};
    png.read(reinterpret_cast<char*>(head.data()), head.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head.data()) + 1, 3), "PNG");
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 1080);
    EXPECT_EQ(be32(20), 1920);
  }
}

// The PNG's size from its header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream png(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!png.read(reinterpret_cast<char*>(head.data()), head.size())) return {0, 0};
  if (std::string(reinterpret_cast<char*>(head.data()) + 1, 3) != "PNG") return {0, 0};
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  return {be32(16), be32(20)};
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// Every --shot writes the picture of its frame, besides --screenshot's last frame: the
// shot of the last frame is that same picture, an earlier one another.
TEST_F(ProgramRun, ShotsWriteThePicturesOfTheirFrames) {
  Outcome r = Launch("--headless --scene engine-demo --frames 12 --fixed-dt 0.05 --seed 3 --data-dir '" + Path("data") +
                     "' --shot '2:" + Path("out/two.png") + "' --shot '12:" + Path("twelve.png") + "' --screenshot '" +
                     Path("last.png") + "' --report '" + Path("report.json") + "'");
  nlohmann::json report = ReadJson(Path("report.json"));
  ASSERT_TRUE(report.is_object()) << r.output;
  if (report["renderer"] == "null") {
    // No pictures without GL: each shot says so and the run fails.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("two.png was not written"), std::string::npos) << r.output;
    GTEST_SKIP() << "no headless GL on this machine";
  }
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* name : {"out/two.png", "twelve.png", "last.png"})
    EXPECT_EQ(PngSize(Path(name)), std::pair(1080, 1920)) << name;
  EXPECT_EQ(Bytes(Path("twelve.png")), Bytes(Path("last.png")));
  EXPECT_NE(Bytes(Path("out/two.png")), Bytes(Path("last.png"))) << "the demo moves between frames 2 and 12";
}

// With --autoplay the game ends the run when it has played: pour-demo's one ice cream
// ends it with status 0 well before the frame limit; a limit reached first is a failure,
// said in one error line. The null device keeps the run short.
TEST_F(ProgramRun, AnAutoplayRunEndsWhenTheGameSaysItIsDone) {
  const std::string env = "env __EGL_VENDOR_LIBRARY_FILENAMES=/dev/null";
  const std::string common = "--headless --scene pour-demo --autoplay 1 --fixed-dt 0.0166667 --data-dir '" +
                             Path("data") + "' --report '" + Path("report.json") + "'";
  Outcome done = Launch(common, env);
  ASSERT_EQ(done.code, 0) << done.output;
  nlohmann::json report = ReadJson(Path("report.json"));
  ASSERT_TRUE(report.is_object()) << done.output;
  const int frames = report["frames"].get<int>();
  // Pour-demo pours 10 turns at 240 degrees a second, then waits a second: about 16 s.
  EXPECT_GT(frames, 600);
  EXPECT_LT(frames, 3600) << "ended by the game, not by the limit of a minute a level";
  EXPECT_EQ(done.output.find("[error]"), std::string::npos) << done.output;

  fs::remove(Path("report.json"));
  Outcome cut = Launch(common + " --frames 100", env);
  EXPECT_EQ(cut.code, 1) << cut.output;
  EXPECT_EQ(ReadJson(Path("report.json"))["frames"], 100) << "the report is still written";
  std::size_t errors = 0;
  for (std::size_t at = cut.output.find("[error]"); at != std::string::npos; at = cut.output.find("[error]", at + 1))
    ++errors;
  EXPECT_EQ(errors, 1u) << cut.output;
  const std::size_t line = cut.output.find("[error]");
  const std::string said = line == std::string::npos ? "" : cut.output.substr(line, cut.output.find('\n', line) - line);
  EXPECT_NE(said.find("--autoplay 1"), std::string::npos) << said;
  EXPECT_NE(said.find("--frames"), std::string::npos) << said;
  EXPECT_NE(said.find("100"), std::string::npos) << said;

  // Without --autoplay a headless run lasts exactly its frames and that is success.
  Outcome plain = Launch("--headless --scene pour-demo --frames 30 --data-dir '" + Path("data") + "'", env);
  EXPECT_EQ(plain.code, 0) << plain.output;
}

// The game itself with --autoplay: it plays its levels from a first launch, stores the next
// level, ends the run with status 0 and reports every level it played.
TEST_F(ProgramRun, TheGamePlaysItsLevelsByItselfAndReportsThem) {
  Outcome r = Launch("--headless --autoplay 3 --fixed-dt 0.0166667 --data-dir '" + Path("data") + "' --report '" +
                         Path("report.json") + "'",
                     "env __EGL_VENDOR_LIBRARY_FILENAMES=/dev/null");
  ASSERT_EQ(r.code, 0) << r.output;
  nlohmann::json report = ReadJson(Path("report.json"));
  ASSERT_TRUE(report.is_object()) << r.output;
  EXPECT_EQ(report["scene"], "game");
  const nlohmann::json& levels = report["autoplay"]["levels"];
  ASSERT_EQ(levels.size(), 3u) << report.dump(2);
  double money = 0;
  std::int64_t frames = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const nlohmann::json& l = levels[i];
    SCOPED_TRACE(l.dump());
    EXPECT_EQ(l["level"], i + 1);
    EXPECT_EQ(l["storedLevel"], i + 2);
    EXPECT_GE(l["percentage"].get<double>(), 75.0);
    EXPECT_EQ(l["starsLit"], 3);
    EXPECT_GT(l["money"].get<double>(), money);
    money = l["money"].get<double>();
    frames += l["frames"].get<std::int64_t>();
  }
  // The run ended on the home screen of the next level, a few frames after the last payout.
  EXPECT_GE(report["frames"].get<std::int64_t>(), frames);
  EXPECT_LT(report["frames"].get<std::int64_t>(), frames + 10);
  EXPECT_EQ(report["probes"]["game.level"], "4");
  EXPECT_EQ(std::stod(report["probes"]["game.money"].get<std::string>()), levels[2]["money"].get<double>());
}

TEST_F(ProgramRun, ABadCommandLineStopsWithAMessage) {
  Outcome r = Launch("--headless --frames zero");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;

  Outcome missing = Launch("--headless --scene no-such-scene --frames 1");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.output.find("no-such-scene"), std::string::npos) << missing.output;
}

TEST_F(ProgramRun, ABadInputFileIsOneErrorLineAndExitCodeOne) {
  std::ofstream(Path("bad.json")) << R"({"events":[{"frame":1,"type":"down","x":5000,"y":1}]})";
  Outcome r = Launch("--headless --scene engine-demo --frames 3 --data-dir '" + Path("data") + "' --input '" +
                     Path("bad.json") + "' --report '" + Path("report.json") + "'");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("[error] input replay: event 0: \"x\""), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(Path("report.json"))) << "the run did not start";
}

TEST_F(ProgramRun, BadFilesFoldersAndNumbersStopTheRunBeforeItStarts) {
  std::ofstream(Path("overflow.json")) << R"({"events":[{"frame":1,"type":"down","x":1e999,"y":1}]})";
  std::ofstream(Path("file")) << "not a folder";
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_directories(Path("empty-assets"));
  struct Case {
    std::string args;
    std::string mentions;
  };
  const std::vector<Case> cases = {
      {"--input '" + Path("overflow.json") + "'", "overflow.json"},
      {"--input '" + Path("fifo") + "'", "--input"},
      {"--fixed-dt nan", "--fixed-dt"},
      {"--data-dir '" + Path("file") + "'", "--data-dir"},
      {"--data-dir ''", "--data-dir"},
      {"--assets '" + Path("empty-assets") + "'", "--assets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(Path("report.json"));
    fs::remove_all(Path("xdg"));
    std::string args = "--headless --scene engine-demo --frames 2 --report '" + Path("report.json") + "' " + c.args;
    if (c.args.find("--data-dir") == std::string::npos) args += " --data-dir '" + Path("data") + "'";
    // The default data directory lies inside the test's folder, and a run that would block on
    // the FIFO for ever is ended (the guard is not a time limit on the program's work).
    Outcome r = Launch(args, "env XDG_DATA_HOME='" + Path("xdg") + "' timeout -s KILL 120");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
    EXPECT_FALSE(fs::exists(Path("report.json"))) << "the run did not start";
    EXPECT_FALSE(fs::exists(Path("xdg"))) << "nothing went to the default data directory";
  }
}

TEST_F(ProgramRun, WithoutADisplayTheWindowPointsToTheBrowserAndTheDemo) {
  // No display named at all, and a display named that is not there.
  for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY", "env -u WAYLAND_DISPLAY DISPLAY=:4711"}) {
    Outcome r = Launch("--scene engine-demo --data-dir '" + Path("data") + "'", env);
    EXPECT_EQ(r.code, 2) << env << ": " << r.output;
    EXPECT_NE(r.output.find("make web"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("make demo"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
  }
}

}  // namespace
}  // namespace ss
