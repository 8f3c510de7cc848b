// The command line: the input is the arguments after the program name, one a line (a NUL
// also ends one). The parser never throws; a run it accepts has usable values, and a
// refused one comes with the line the shell prints.
//
// Paths are kept inside a scratch folder that holds one of each kind of thing an option
// may be pointed at: a file, an empty folder, a folder with a file, a replay, a FIFO.
// An absolute path other than a few harmless system ones is made relative to it.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/app/LaunchOptions.h"
#include "platform/store/DurableFile.h"

namespace fs = std::filesystem;

namespace {

const char* const kSystemPaths[] = {"/", "/dev/null", "/dev/zero", "/proc/self/status", "/nonexistent"};

void PrepareScratch() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string dir = ss::fuzz::FreshDir("cwd");
  using namespace std::string_view_literals;
  ss::DurableFile::Write(dir + "/file", "not a folder\n"sv, false);
  ss::DurableFile::Write(dir + "/replay.json", R"({"events":[{"frame":1,"type":"down","x":1,"y":1}]})"sv, false);
  ss::DurableFile::Write(dir + "/assets/config/flavors.json", "{}"sv, false);
  fs::create_directories(dir + "/empty");
  ::mkfifo((dir + "/fifo").c_str(), 0600);
  if (::chdir(dir.c_str()) != 0) ss::fuzz::Fail("cannot enter " + dir);
}

std::string Contain(std::string arg) {
  if (arg.empty() || arg[0] != '/') return arg;
  for (const char* p : kSystemPaths) {
    if (arg == p) return arg;
  }
  return "." + arg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  PrepareScratch();
  std::vector<std::string> args{"softserve"};
  std::string current;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\n' || data[i] == '\0') {
      args.push_back(Contain(std::move(current)));
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (args.size() > 64) return 0;
  ss::fuzz::Reach("parse");
  ss::CommandLineResult r = ss::ParseCommandLine(args);
  if (r.exitCode) {
    ss::fuzz::Check(*r.exitCode == 0 || *r.exitCode == 1, "an exit status other than 0 or 1");
    ss::fuzz::Check(!r.message.empty(), "the program stops without saying why");
    return 0;
  }
  ss::fuzz::Reach("accepted");
  const ss::LaunchOptions& o = r.options;
  ss::fuzz::Check(std::isfinite(o.fixedDt) && o.fixedDt >= 1e-6 && o.fixedDt <= 0.1,
                  "an accepted --fixed-dt outside 1e-6..0.1: " + std::to_string(o.fixedDt));
  ss::fuzz::Check(!o.frames || *o.frames >= 1, "an accepted --frames below 1");
  ss::fuzz::Check(o.autoplayLevels >= 0, "an accepted --autoplay below 0");
  return 0;
}
