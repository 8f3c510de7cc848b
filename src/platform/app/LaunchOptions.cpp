/*
 * Turns the command line into a LaunchOptions, refuses bad values with a one-line message and
 * keeps the options of the run in one process-wide slot. ParseCommandLine has Describe bind the
 * options to fields, runs the CLI11 parser, then lets CheckParsed judge what the parser cannot:
 * paths, descriptors and --shot texts. Nothing parsed becomes current until ApplyLaunchOptions
 * stores it and passes the directories and the seed on.
 */
#include "platform/app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/app/OptionChecks.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"

namespace ss {
namespace {

// Built on the first call, so Current() gives the defaults before SetCurrent has run. Both work on
// this one object: a reference kept from Current() shows the values of a later SetCurrent.
LaunchOptions& CurrentSlot() {
  static LaunchOptions options;
  return options;
}

// A word where a number belongs is "not a number": checked before the range, which calls
// any text it cannot read "not in range".
CLI::Validator NumberCheck(bool whole) {
  return CLI::Validator(
      [whole](std::string& value) -> std::string {
        const char* text = value.c_str();
        char* end = nullptr;
        if (whole) {
          (void)std::strtoll(text, &end, 10);
        } else {
          (void)std::strtod(text, &end);
        }
        // Some text must be read and nothing may be left over: "" leaves end at text, "12x" stops
        // at the x, and "2.5" stops at the point when whole is set. Too many digits still pass,
        // since strtoll clamps but reads to the end; strtod also takes "nan" and "inf".
        if (end != text && *end == '\0') return {};
        return value + (whole ? " is not a whole number" : " is not a number");
      },
      "");
}

// FRAME:FILE, FRAME a frame number from 1 or a moment's name (a lower-case word). Empty
// when good; else why not, naming the option and the value.
std::string ParseShot(const std::string& raw, FrameShot& shot) {
  const std::string head = "--shot " + raw + ": ";
  // The first colon splits, so FILE may hold colons itself: 12:a:b.png gives frame 12 and file
  // a:b.png.
  const std::size_t colon = raw.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == raw.size())
    return head + "expected FRAME:FILE, a frame number or a moment's name, a colon and a PNG file";
  const std::string when = raw.substr(0, colon);
  shot.file = raw.substr(colon + 1);
  if (std::isdigit(static_cast<unsigned char>(when[0]))) {
    char* end = nullptr;
    // strtoll sets errno only on failure, so an ERANGE left from earlier would otherwise be taken
    // for this number's.
    errno = 0;
    const long long frame = std::strtoll(when.c_str(), &end, 10);
    if (*end != '\0') return head + when + " is neither a whole frame number nor a moment's name";
    if (errno == ERANGE || frame < 1 || frame > std::numeric_limits<int>::max())
      return head + "frame " + when + " is not in range [1 - " + std::to_string(std::numeric_limits<int>::max()) + "]";
    shot.frame = frame;
    return {};
  }
  if (!std::islower(static_cast<unsigned char>(when[0])))
    return head + "\"" + when + "\" is neither a whole frame number nor a moment's name (a lower-case word)";
  for (char c : when) {
    if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' ||
          c == '_'))
      return head + "\"" + when +
             "\" is neither a whole frame number nor a moment's name (lower-case letters, digits, - and _)";
  }
  // frame stays 0 here, which marks the shot as a moment and lets it pass the last-frame test in
  // CheckParsed.
  shot.moment = when;
  return {};
}

// The parser keeps references to the fields of o and to shots and writes them during parse, so
// both must live until then. The --shot values stay raw text because judging them needs the frame
// limit, known only after the other options are read.
void Describe(CLI::App& app, LaunchOptions& o, std::vector<std::string>& shots) {
  app.add_option("--data-dir", o.dataDir, "Persistent data directory (saves, events.jsonl)");
  app.add_flag("--wait-for-data-dir", o.waitForDataDir,
               "Wait while another run uses the data directory instead of stopping with an error");
  app.add_option("--assets", o.assetDir, "Read-only asset directory");
  app.add_flag("--headless", o.headless, "Run without a window: fixed frame time, a set number of frames");
  app.add_option("--frames", o.frames, "Frames to run (headless default 300; a window runs until closed)")
      ->check(NumberCheck(true))
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  // Above a tenth of a second the game would see the same capped frames a window gives.
  app.add_option("--fixed-dt", o.fixedDt, "Headless frame time in seconds")
      ->check(NumberCheck(false))
      ->check(CLI::Range(1e-6, 0.1));
  app.add_option("--seed", o.seed, "Seed of the engine's random generator");
  app.add_option("--channel", o.channel, "Distribution channel the local publisher reports");
  app.add_option("--publisher", o.publisherFile, "Settings file of the local publisher");
  app.add_option("--autoplay", o.autoplayLevels, "Levels the game plays by itself")
      ->check(NumberCheck(true))
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  app.add_option("--input", o.inputFile, "Scripted pointer and key events to replay (docs/input-replay.md)");
  app.add_option("--screenshot", o.screenshotFile, "PNG of the last frame of a headless run");
  // A vector option would otherwise also swallow the plain words after its value; with extra
  // arguments off, each --shot takes one value and the vector grows by repeating the option.
  app.add_option("--shot", shots,
                 "FRAME:FILE, repeatable: PNG of frame FRAME (from 1), or of the moment the game names FRAME "
                 "(home, pouring, finished, match, finishing; {n} in FILE numbers each occurrence)")
      ->allow_extra_args(false);
  app.add_option("--report", o.reportFile, "JSON summary of the run");
  app.add_option("--scene", o.scene, "Scene to open instead of \"game\"");
  app.add_flag("--dev-panels", o.devPanels, "Open the developers' colour-tuning panel at start");
  app.add_flag("--autoplay-all", o.autoplayAll,
               "Autoplay: also use the shop, wheel, album, gallery, decorations and withdrawal window now and then");
  app.add_flag("--null-device", o.nullDevice,
               "Headless: render on the null device (counts resources, draws no pictures), even with a GPU");
  app.add_option("--sample-every", o.sampleEvery,
                 "Autoplay: every N levels sample memory, open files and live objects, textures and buffers "
                 "(into the report's \"samples\", and --samples)")
      ->check(NumberCheck(true))
      ->check(CLI::Range(0, 1000000));
  app.add_option("--samples", o.samplesFile, "File the --sample-every samples are written to, one JSON line each");
  app.add_flag("--print-progress", o.printProgress,
               "Print the progress saved in the data directory (level, currencies, cones, archive, gallery) as "
               "JSON and exit");
  app.add_option("--ack-fd", o.ackFd,
                 "Write a line to file descriptor N (3 or above, open for writing) after every save the store has "
                 "made durable, with the progress saved (docs/saves.md)")
      ->check(NumberCheck(true));
}

// What the parser's checks let through: non-finite frame times (a range check passes NaN)
// and the paths, which must be good before any work starts. Empty when all are good.
std::string CheckParsed(const CLI::App& app, LaunchOptions& o, const std::vector<std::string>& shots) {
  // Asks whether the option was on the command line, not whether its field is filled, so an empty
  // path that was given still reaches its check and is refused.
  auto given = [&](const char* option) { return app.count(option) > 0; };
  // Has to come before frameLimit() below, which divides by fixedDt: in an autoplay run a NaN
  // would reach a cast to an integer, which is undefined.
  if (given("--fixed-dt") && !std::isfinite(o.fixedDt)) {
    const auto& raw = app.get_option("--fixed-dt")->results();
    return "--fixed-dt: " + (raw.empty() ? std::string("the value") : raw.back()) + " is not a number of seconds";
  }
  if (given("--data-dir")) {
    if (std::string why = CheckDataDir("--data-dir", o.dataDir); !why.empty()) return why;
  }
  if (given("--assets")) {
    if (std::string why = CheckAssetDir("--assets", o.assetDir); !why.empty()) return why;
  }
  for (const auto& [option, path] : {std::pair{"--input", &o.inputFile}, {"--publisher", &o.publisherFile}}) {
    if (!given(option)) continue;
    if (std::string why = CheckInputFile(option, *path); !why.empty()) return why;
  }
  if (given("--ack-fd")) {
    if (std::string why = CheckWritableFd("--ack-fd", o.ackFd); !why.empty()) return why;
  }
  if (given("--samples") && o.sampleEvery <= 0)
    return "--samples " + o.samplesFile + ": give --sample-every N too (how many levels apart the samples are)";
  const std::optional<std::int64_t> limit = o.frameLimit();
  for (const std::string& raw : shots) {
    FrameShot shot;
    if (std::string why = ParseShot(raw, shot); !why.empty()) return why;
    // A headless run without --frames or --autoplay has the limit 300, so 300:a.png is kept and
    // 301:a.png refused. Without a limit, as for a plain window, no frame is too late.
    if (limit && shot.frame > *limit)
      return "--shot " + raw + ": frame " + std::to_string(shot.frame) + " comes after the run's last frame " +
             std::to_string(*limit) + " (--frames)";
    o.shots.push_back(std::move(shot));
  }
  return {};
}

constexpr const char* kHelpHint = " (run with --help to see every option)";

}  // namespace

// The returned name, not the message, tells success: a development scene comes back together with
// a warning, a failure as an empty name. message may be null, and is left untouched when the asked
// scene or "game" is found.
std::string ChooseStartScene(const LaunchOptions& options, std::string* message) {
  if (!options.scene.empty()) {
    if (SceneManager::Has(options.scene)) return options.scene;
    if (message) *message = "no scene is called \"" + options.scene + "\"";
    return {};
  }
  if (SceneManager::Has("game")) return "game";
  for (const char* dev : {"ui-demo", "engine-demo"}) {
    if (SceneManager::Has(dev)) {
      if (message)
        *message = std::string("the game scene is not built in yet; opening the development scene \"") + dev + "\"";
      return dev;
    }
  }
  if (message) *message = "no scene to open: neither \"game\" nor a development scene is registered";
  return {};
}

void ApplyLaunchOptions(const LaunchOptions& options) {
  LaunchOptions::SetCurrent(options);
  if (!options.dataDir.empty()) Files::SetDataDir(options.dataDir);
  if (!options.assetDir.empty()) Files::SetAssetDir(options.assetDir);
  // Tested as an optional, so a seed of 0 counts as given.
  if (options.seed) Random::InitState(*options.seed);
}

std::optional<std::int64_t> LaunchOptions::frameLimit() const {
  if (frames) return *frames;
  if (autoplayLevels > 0) {
    // Rounded up so that no level gets less than its 60 seconds: at the default 1/60 this is 3600
    // frames, and three levels give 10800. The product stays in double and is capped at the int
    // maximum, so a huge level count cannot overflow: at a fixedDt of 1e-6, about 60 million
    // frames a level, 36 levels reach the cap.
    const double perLevel = std::ceil(kAutoplaySecondsPerLevel / fixedDt);
    const double all = perLevel * autoplayLevels;
    return all >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<std::int64_t>(all);
  }
  if (headless) return kDefaultHeadlessFrames;
  return std::nullopt;
}

const LaunchOptions& LaunchOptions::Current() { return CurrentSlot(); }
void LaunchOptions::SetCurrent(const LaunchOptions& options) { CurrentSlot() = options; }

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  CLI::App app{"softserve: make soft-serve ice cream, one level at a time", args.empty() ? "softserve" : args[0]};
  std::vector<std::string> shots;
  Describe(app, result.options, shots);
  // CLI11 takes the arguments in reverse order and without the program name.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // After the reversal the program name is last: softserve --frames 10 has become 10, --frames,
  // softserve. Empty args have nothing to drop, and pop_back on an empty vector is undefined.
  if (!reversed.empty()) reversed.pop_back();
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so its handler has to stand first, or --help would end
    // as an error with exit code 1.
    result.exitCode = 0;
    result.message = app.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 1;
    result.message = std::string(e.what()) + kHelpHint;
    return result;
  }
  if (std::string why = CheckParsed(app, result.options, shots); !why.empty()) {
    result.exitCode = 1;
    result.message = why + kHelpHint;
  }
  return result;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc > 0 ? argc : 0));
  // A null entry becomes an empty string, as building a std::string from null is undefined. A zero
  // or negative argc gives an empty list, which the other overload accepts.
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return ParseCommandLine(args);
}

}  // namespace ss
