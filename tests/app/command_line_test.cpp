// The command line: every option parsed into LaunchOptions, bad values refused with a
// message naming the option, the start scene chosen, the options applied.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/LaunchOptions.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace ss {
namespace {

CommandLineResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "softserve");
  return ParseCommandLine(args);
}

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  auto r = Parse({});
  ASSERT_FALSE(r.exitCode) << r.message;
  const LaunchOptions& o = r.options;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.frames);
  EXPECT_DOUBLE_EQ(o.fixedDt, 1.0 / 60.0);
  EXPECT_FALSE(o.seed);
  EXPECT_EQ(o.autoplayLevels, 0);
  EXPECT_TRUE(o.scene.empty());
  EXPECT_TRUE(o.dataDir.empty());
}

TEST(CommandLine, EveryOptionReachesItsField) {
  test::TempDir dir;
  std::string input = dir.str() + "/input.json";
  std::string publisher = dir.str() + "/publisher.json";
  std::ofstream(input) << "{\"events\":[]}";
  std::ofstream(publisher) << "{}";
  // An asset folder is one that holds the UI font.
  std::filesystem::create_directories(dir.str() + "/fonts");
  std::ofstream(dir.str() + "/fonts/ui.otf") << "font";

  auto r = Parse({"--data-dir", dir.str() + "/data", "--assets",     dir.str(),    "--headless", "--frames",
                  "120",        "--fixed-dt",        "0.02",         "--seed",     "4294967295", "--channel",
                  "vivo",       "--publisher",       publisher,      "--autoplay", "3",          "--input",
                  input,        "--screenshot",      "out/shot.png", "--report",   "out/r.json", "--scene",
                  "ui-demo"});
  ASSERT_FALSE(r.exitCode) << r.message;
  const LaunchOptions& o = r.options;
  EXPECT_EQ(o.dataDir, dir.str() + "/data");
  EXPECT_EQ(o.assetDir, dir.str());
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.channel, "vivo");
  EXPECT_EQ(o.publisherFile, publisher);
  EXPECT_EQ(o.autoplayLevels, 3);
  EXPECT_EQ(o.inputFile, input);
  EXPECT_EQ(o.screenshotFile, "out/shot.png");
  EXPECT_EQ(o.reportFile, "out/r.json");
  EXPECT_EQ(o.scene, "ui-demo");
}

TEST(CommandLine, EqualsFormAndSeedZero) {
  auto r = Parse({"--frames=1", "--seed=0", "--fixed-dt=0.1"});
  ASSERT_FALSE(r.exitCode) << r.message;
  EXPECT_EQ(r.options.frames, 1);
  EXPECT_EQ(r.options.seed, 0u);  // zero is a seed, not "no seed"
  EXPECT_DOUBLE_EQ(r.options.fixedDt, 0.1);
}

struct BadCase {
  std::vector<std::string> args;
  std::string mentions;  // the message must name the option (or the stray word)
};

TEST(CommandLine, BadValuesAreRefusedWithAMessage) {
  const std::vector<BadCase> cases = {
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "0.5"}, "--fixed-dt"},  // a longer frame than a window would ever give
      {{"--fixed-dt", "fast"}, "--fixed-dt"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "1.5"}, "--seed"},
      {{"--autoplay", "-1"}, "--autoplay"},
      {{"--input", "/no/such/replay.json"}, "--input"},
      {{"--publisher", "/no/such/publisher.json"}, "--publisher"},
      {{"--assets", "/no/such/dir"}, "--assets"},
      {{"--colour", "red"}, "--colour"},
      {{"stray"}, "stray"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    auto r = Parse(c.args);
    ASSERT_TRUE(r.exitCode) << joined;
    EXPECT_EQ(*r.exitCode, 1) << joined;
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << joined << "-> " << r.message;
    EXPECT_NE(r.message.find("--help"), std::string::npos) << "the message points to --help: " << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
  }
}

// A value that is not a number at all is called that, not "out of range": the person
// typed a word, not a number too big or too small.
TEST(CommandLine, AValueThatIsNotANumberIsNotCalledOutOfRange) {
  const std::vector<BadCase> cases = {
      {{"--frames", "ten"}, "--frames"},      {{"--frames", "1e9x"}, "--frames"},
      {{"--fixed-dt", "fast"}, "--fixed-dt"}, {{"--fixed-dt", "0.01s"}, "--fixed-dt"},
      {{"--autoplay", "many"}, "--autoplay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " '" + c.args.back() + "'");
    auto r = Parse(c.args);
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 1);
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.args.back()), std::string::npos) << "names the value: " << r.message;
    EXPECT_NE(r.message.find("not a"), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find("range"), std::string::npos) << r.message;
  }
  // A number outside the range still says so.
  auto outside = Parse({"--frames", "0"});
  ASSERT_TRUE(outside.exitCode);
  EXPECT_NE(outside.message.find("range"), std::string::npos) << outside.message;
}

// --shot is repeatable, each FRAME:FILE kept in order: a frame number, or the name of a
// moment the game marks; the file may itself hold a colon.
TEST(CommandLine, ShotsAreKeptInOrderByFrameOrMoment) {
  auto r = Parse({"--headless", "--frames", "1200", "--shot", "1200:match.png", "--shot", "home:out/home.png",
                  "--shot=1:c:/first.png", "--shot", "finished:ice-{n}.png"});
  ASSERT_FALSE(r.exitCode) << r.message;
  const auto& shots = r.options.shots;
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].frame, 1200);
  EXPECT_TRUE(shots[0].moment.empty());
  EXPECT_EQ(shots[0].file, "match.png");
  EXPECT_EQ(shots[1].frame, 0);
  EXPECT_EQ(shots[1].moment, "home");
  EXPECT_EQ(shots[1].file, "out/home.png");
  EXPECT_EQ(shots[2].frame, 1);
  EXPECT_EQ(shots[2].file, "c:/first.png");
  EXPECT_EQ(shots[3].moment, "finished");
  EXPECT_EQ(shots[3].file, "ice-{n}.png");
}

TEST(CommandLine, BadShotsAreRefusedInOneLine) {
  const std::vector<BadCase> cases = {
      {{"--shot", "match.png"}, "FRAME:FILE"},     // no frame
      {{"--shot", "120:"}, "FRAME:FILE"},          // no file
      {{"--shot", ":a.png"}, "FRAME:FILE"},        // an empty frame
      {{"--shot", "0:a.png"}, "range"},            // frames start at 1
      {{"--shot", "99999999999:a.png"}, "range"},  // past any frame count
      {{"--shot", "12x:a.png"}, "12x"},
      {{"--shot", "Home:a.png"}, "Home"},  // moments are lower-case words
      {{"--shot", "-3:a.png"}, "-3"},
      {{"--shot"}, "--shot"},
      // A headless run of 300 frames never reaches frame 301; neither does one of --frames.
      {{"--headless", "--shot", "301:a.png"}, "300"},
      {{"--headless", "--frames", "50", "--shot", "51:a.png"}, "50"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    auto r = Parse(c.args);
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 1);
    EXPECT_NE(r.message.find("--shot"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
  }
  // The last frame is fine, and an autoplay run (which ends when the game is done) has
  // room for a long run's frames.
  EXPECT_FALSE(Parse({"--headless", "--shot", "300:a.png"}).exitCode);
  EXPECT_FALSE(Parse({"--headless", "--autoplay", "1", "--shot", "3000:a.png"}).exitCode);
}

// How long a run may go: --frames when given; an autoplay run a minute of game time per
// level at its frame time; a headless run 300 frames; a window without --frames until it
// is closed.
TEST(CommandLine, TheFrameLimitFollowsTheKindOfRun) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::int64_t> limit;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"--autoplay", "2"}, 7200},
      {{"--headless"}, 300},
      {{"--headless", "--frames", "42"}, 42},
      {{"--headless", "--autoplay", "5", "--fixed-dt", "0.0166667"}, 5 * 3600},
      {{"--headless", "--autoplay", "3", "--fixed-dt", "0.05"}, 3 * 1200},
      {{"--headless", "--autoplay", "3", "--frames", "10"}, 10},
      {{"--headless", "--autoplay", "2147483647"}, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    auto r = Parse(c.args);
    ASSERT_FALSE(r.exitCode) << joined << r.message;
    EXPECT_EQ(r.options.frameLimit(), c.limit) << joined;
  }
}

// Files and folders named on the command line are checked before any work: an input file
// is a regular file of at most 64 MB (a FIFO would block the start for ever, /dev/zero would
// grow until the kernel ends the program), the data directory is a folder the program can
// write (made when missing), the asset folder holds the game's assets. Each fault is one
// line naming the option and the value, exit status 1.
TEST(CommandLine, BadFilesFoldersAndNumbersAreRefusedInOneLine) {
  test::TempDir dir;
  const std::string d = dir.str();
  std::ofstream(d + "/file") << "not a folder";
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
  std::ofstream(d + "/big.json").close();
  std::filesystem::resize_file(d + "/big.json", (std::uintmax_t{64} << 20) + 1);
  std::filesystem::create_directories(d + "/empty-assets");
  std::vector<BadCase> cases = {
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "-NaN"}, "--fixed-dt"},
      {{"--fixed-dt", "inf"}, "--fixed-dt"},
      {{"--input", d + "/fifo"}, "--input"},
      {{"--input", "/dev/zero"}, "--input"},
      {{"--input", d + "/big.json"}, "--input"},
      {{"--input", d}, "--input"},
      {{"--input", ""}, "--input"},
      {{"--publisher", d + "/fifo"}, "--publisher"},
      {{"--publisher", "/dev/zero"}, "--publisher"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--data-dir", d + "/file"}, "--data-dir"},
      {{"--data-dir", d + "/file/data"}, "--data-dir"},
      {{"--assets", d + "/empty-assets"}, "--assets"},
      {{"--assets", ""}, "--assets"},
  };
  // Permissions do not stop the superuser; the other rows hold for every user.
  if (::geteuid() != 0) {
    std::filesystem::create_directories(d + "/read-only");
    std::filesystem::permissions(d + "/read-only",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    cases.push_back({{"--data-dir", d + "/read-only"}, "--data-dir"});
  }
  for (const auto& c : cases) {
    const std::string value = c.args.back();
    SCOPED_TRACE(c.args.front() + " '" + value + "'");
    auto r = Parse(c.args);
    if (!r.exitCode) {
      ADD_FAILURE() << "accepted";
      continue;
    }
    EXPECT_EQ(*r.exitCode, 1);
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    if (!value.empty()) {
      EXPECT_NE(r.message.find(value), std::string::npos) << "names the value: " << r.message;
    }
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
  }

  // A data directory that is not there yet is made; an input file of 64 MB is allowed.
  std::filesystem::resize_file(d + "/big.json", std::uintmax_t{64} << 20);
  auto good = Parse({"--data-dir", d + "/new/data", "--input", d + "/big.json"});
  EXPECT_FALSE(good.exitCode) << good.message;
  EXPECT_TRUE(std::filesystem::is_directory(d + "/new/data"));
}

TEST(CommandLine, HelpListsTheOptionsAndExitsCleanly) {
  auto r = Parse({"--help"});
  ASSERT_TRUE(r.exitCode);
  EXPECT_EQ(*r.exitCode, 0);
  for (const char* option : {"--data-dir", "--assets", "--headless", "--frames", "--fixed-dt", "--seed", "--channel",
                             "--publisher", "--autoplay", "--input", "--screenshot", "--shot", "--report", "--scene"})
    EXPECT_NE(r.message.find(option), std::string::npos) << option;
}

TEST(CommandLine, StartSceneFallsBackToDevelopmentScenesUntilTheGameExists) {
  // The registry is process-wide and has no removal, so the stages run in one test.
  LaunchOptions none;
  std::string message;
  if (!SceneManager::Has("engine-demo") && !SceneManager::Has("ui-demo") && !SceneManager::Has("game")) {
    EXPECT_EQ(ChooseStartScene(none, &message), "");
    EXPECT_NE(message.find("no scene"), std::string::npos);
  }
  SceneManager::Register("engine-demo", [] {});
  message.clear();
  if (!SceneManager::Has("ui-demo") && !SceneManager::Has("game")) {
    EXPECT_EQ(ChooseStartScene(none, &message), "engine-demo");
    EXPECT_NE(message.find("engine-demo"), std::string::npos) << "falling back is announced";
  }
  SceneManager::Register("ui-demo", [] {});
  message.clear();
  if (!SceneManager::Has("game")) {
    EXPECT_EQ(ChooseStartScene(none, &message), "ui-demo");
    EXPECT_NE(message.find("ui-demo"), std::string::npos);
  }
  SceneManager::Register("game", [] {});
  message.clear();
  EXPECT_EQ(ChooseStartScene(none, &message), "game");
  EXPECT_TRUE(message.empty()) << message;

  LaunchOptions asked;
  asked.scene = "engine-demo";
  EXPECT_EQ(ChooseStartScene(asked, &message), "engine-demo");
  asked.scene = "no-such-scene";
  message.clear();
  EXPECT_EQ(ChooseStartScene(asked, &message), "");
  EXPECT_NE(message.find("no-such-scene"), std::string::npos);
}

TEST(CommandLine, ApplyingTheOptionsReseedsAndSetsTheDirectories) {
  test::TempDir dir;
  auto r = Parse({"--seed", "1234", "--data-dir", dir.str() + "/data", "--channel", "oppo"});
  ASSERT_FALSE(r.exitCode) << r.message;
  Random::InitState(99);
  ApplyLaunchOptions(r.options);

  RandomGenerator expected(1234);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 1000000), expected.Range(0, 1000000));
  EXPECT_EQ(Files::DataDir(), dir.str() + "/data");
  EXPECT_TRUE(Files::DirectoryExists(dir.str() + "/data"));
  EXPECT_EQ(LaunchOptions::Current().channel, "oppo");
  EXPECT_EQ(LaunchOptions::Current().seed, 1234u);
  LaunchOptions::SetCurrent(LaunchOptions{});
}

TEST(CommandLine, NoSeedLeavesTheGeneratorAlone) {
  Random::InitState(77);
  auto before = Random::state();
  ApplyLaunchOptions(Parse({}).options);
  EXPECT_EQ(Random::state(), before);
}

}  // namespace
}  // namespace ss
