#pragma once
// The three ways the program runs. Each shell owns the engine and the frame loop; they
// share the set-up below so a scene behaves the same in a window, headless and in the
// browser.
#include <string>

#include "platform/app/LaunchOptions.h"

namespace ss {

class Engine;
class ShellGraphics;

// Exit codes besides 0 (done) and 1 (bad command line, missing scene, bad input file).
inline constexpr int kExitNoDisplay = 2;

int RunDesktop(const LaunchOptions& options, const std::string& scene);
int RunHeadless(const LaunchOptions& options, const std::string& scene);
// Starts the browser main loop; the page keeps running after main returns.
int RunWeb(const LaunchOptions& options, const std::string& scene);

// Registers every scene and built-in asset the program can open.
void RegisterContent();

// The analytics service the game ships (LocalAnalytics), writing to the program's events
// file; once, at program start.
void InstallLocalAnalytics();

// Modules every shell puts into its engine (input, the renderer's render step). Loads
// the --input replay when given; false (with an error line) when it cannot be read.
bool PrepareEngine(Engine& engine, ShellGraphics& graphics, const LaunchOptions& options);

// The publisher SDK the game ships (LocalPublisher) with its settings for this run, its
// statistics going to the program's events file; PrepareEngine installs it.
void InstallLocalPublisher(const LaunchOptions& options);

// Writes the --screenshot and --report files asked for; false when one failed.
bool FinishRun(Engine& engine, ShellGraphics& graphics, const LaunchOptions& options);

// --print-progress: the progress saved in the data directory as one JSON line on stdout.
int PrintProgress();

// The longest frame the game is shown: after a stall (a dragged window, a debugger) the
// game jumps by at most this much instead of simulating the whole gap at once.
inline constexpr double kMaxFrameSeconds = 0.1;

}  // namespace ss
