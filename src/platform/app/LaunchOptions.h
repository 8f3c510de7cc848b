#pragma once
// What the program was started with. The shell parses the command line once; scenes read
// the result (autoplay, seed, channel, publisher file) through LaunchOptions::Current().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ss {

// One --shot: the picture of a frame (by number, the first frame is 1) or of a moment the
// game marks (RunControl::Mark), written as a PNG like --screenshot.
struct FrameShot {
  std::int64_t frame = 0;  // 0: a moment
  std::string moment;
  // For a moment, "{n}" in the name is replaced by its occurrence (1, 2, ...), so every
  // occurrence gets its picture; without it only the first does.
  std::string file;
};

struct LaunchOptions {
  std::string dataDir;  // empty: Files picks the platform default
  // Another run holds the data directory: wait for it to end instead of stopping.
  bool waitForDataDir = false;
  std::string assetDir;  // empty: Files picks the default
  bool headless = false;
  // Frames to run: headless runs default to kDefaultHeadlessFrames; a window runs until
  // closed unless this is given.
  std::optional<int> frames;
  static constexpr int kDefaultHeadlessFrames = 300;
  double fixedDt = 1.0 / 60.0;  // headless frame time in seconds
  std::optional<std::uint32_t> seed;
  std::string channel;  // distribution channel override for the local publisher
  std::string publisherFile;
  int autoplayLevels = 0;  // 0: a person plays
  // An autoplay run ends when the game says it is done; without --frames it may take this
  // much game time per level before the shell calls it stuck.
  static constexpr double kAutoplaySecondsPerLevel = 60.0;
  std::string inputFile;  // scripted pointer / key events (docs/input-replay.md)
  std::string screenshotFile;
  std::vector<FrameShot> shots;
  std::string reportFile;
  std::string scene;  // empty: "game", or the first development scene that exists
  // The developers' panels (colour tuning) open at start; players reach them only
  // through the hidden ten-tap button.
  bool devPanels = false;
  // Soak runs: every this many autoplayed levels (0: never) the live counts and the
  // process's memory and open files are sampled, into the report's "samples" and, when
  // given, one JSON line each in samplesFile.
  int sampleEvery = 0;
  std::string samplesFile;
  // Prints the progress saved in the data directory (read with the game's stores) as JSON
  // and ends, without opening a scene.
  bool printProgress = false;
  // Headless on the null device even where a GPU context could be had: nothing is drawn
  // (no pictures), resources are still made and counted.
  bool nullDevice = false;
  // Autoplay goes through the rest of the game too (shop, wheel, album, gallery,
  // decorations, the withdrawal window) by the level's number, for soak runs.
  bool autoplayAll = false;
  // --ack-fd: a descriptor that gets one line per durable save (app/AckChannel.h); -1: none.
  int ackFd = -1;

  // The last frame the shell runs: --frames when given; else an autoplay run's allowance
  // (kAutoplaySecondsPerLevel per level at fixedDt), a headless run's kDefaultHeadlessFrames,
  // or none (a window open until closed).
  std::optional<std::int64_t> frameLimit() const;

  // The options of this run (defaults until the shell sets them).
  static const LaunchOptions& Current();
  static void SetCurrent(const LaunchOptions& options);
};

struct CommandLineResult {
  LaunchOptions options;
  // Set when the program should stop at once: 0 after --help, 1 for a bad command line.
  std::optional<int> exitCode;
  // Help text or the error with a hint; the shell prints it.
  std::string message;
};

// The scene to open: --scene when given; otherwise "game", or with a warning the first of
// the development scenes "ui-demo" and "engine-demo" that is registered. Empty (and an
// error in `message`) when the asked scene, or every candidate, is missing.
std::string ChooseStartScene(const LaunchOptions& options, std::string* message);

// Makes the options current and applies what belongs to the platform: data and asset
// directories, the engine generator's seed.
void ApplyLaunchOptions(const LaunchOptions& options);

// Never throws; a bad value gives exitCode 1 and a one-line message naming the option. Paths
// are checked here, before any work (platform/app/OptionChecks.h): input files must be regular
// files of at most 64 MB, the data directory a folder that can be written (made when
// missing), the asset folder one holding the game's assets. The data directory is made here.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);  // args[0] is the program

}  // namespace ss
