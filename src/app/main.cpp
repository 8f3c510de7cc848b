// softserve: one program, three shells. A window when there is a display, --headless for
// tests and demos, and the browser build of the same code.
#include <cstdio>

#include "app/Shell.h"
#include "platform/files/DataDirLock.h"
#include "platform/files/Files.h"
#include "platform/input/InputReplay.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
  ss::CommandLineResult parsed = ss::ParseCommandLine(argc, argv);
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    std::fputc('\n', *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  // A replay that cannot be used stops the start before the data directory is locked and the
  // window or renderer made (the shell reads it again for the engine).
  if (!parsed.options.inputFile.empty()) {
    std::string error;
    if (!ss::InputReplay::Load(parsed.options.inputFile, &error)) {
      ss::Log::Error(error);
      return 1;
    }
  }
  ss::ApplyLaunchOptions(parsed.options);
#ifndef __EMSCRIPTEN__
  // One run per data directory, before anything there is read, cleaned or written (the
  // browser shell keeps a second tab out by itself). Held until the program ends.
  std::string lockError;
  bool inUse = false;
  ss::DataDirLock::Handle dataDirLock = ss::DataDirLock::Acquire(
      ss::Files::DataDir(), parsed.options.waitForDataDir ? ss::DataDirLock::Mode::Wait : ss::DataDirLock::Mode::Try,
      &lockError, &inUse);
  if (!dataDirLock) {
    std::fprintf(stderr, "softserve: %s%s\n", lockError.c_str(),
                 inUse ? "; close that run, or start with --wait-for-data-dir to wait for it" : "");
    return 1;
  }
#endif
  if (parsed.options.printProgress) return ss::PrintProgress();
  ss::RegisterContent();
  ss::InstallLocalAnalytics();

  std::string why;
  std::string scene = ss::ChooseStartScene(parsed.options, &why);
  if (scene.empty()) {
    ss::Log::Error(why);
    return 1;
  }
  if (!why.empty()) ss::Log::Warning(why);

#ifdef __EMSCRIPTEN__
  return ss::RunWeb(parsed.options, scene);
#else
  if (parsed.options.headless) return ss::RunHeadless(parsed.options, scene);
  return ss::RunDesktop(parsed.options, scene);
#endif
}
