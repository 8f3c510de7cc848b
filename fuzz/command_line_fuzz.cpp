// The command line: the input is the arguments after the program name, one a line (a NUL
// also ends one). The parser never throws; a run it accepts has usable values and files
// (an input or publisher file is a regular file of at most 64 MB, the data directory a
// folder, the asset folder not empty), and a refused one comes with one line saying why.
//
// The parser looks at the file system (and makes a missing data directory), so every input
// runs in a fresh scratch folder holding one of each kind of thing an option may be pointed
// at: a file, an empty folder, an asset folder, a replay, a FIFO. Paths stay inside it: ".."
// becomes "__", and an absolute path other than a few harmless system ones is made relative.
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
constexpr std::uintmax_t kMaxInputFile = std::uintmax_t{64} << 20;

void EnterScratch() {
  using namespace std::string_view_literals;
  std::string dir = ss::fuzz::FreshDir("cwd");
  ss::DurableFile::Write(dir + "/file", "not a folder\n"sv, false);
  ss::DurableFile::Write(dir + "/replay.json", R"({"events":[{"frame":1,"type":"down","x":1,"y":1}]})"sv, false);
  ss::DurableFile::Write(dir + "/assets/config/flavors.json", "{}"sv, false);
  ss::DurableFile::Write(dir + "/assets/fonts/ui.otf", "font"sv, false);
  fs::create_directories(dir + "/empty");
  ::mkfifo((dir + "/fifo").c_str(), 0600);
  if (::chdir(dir.c_str()) != 0) ss::fuzz::Fail("cannot enter " + dir);
}

std::string ContainPath(std::string path) {
  for (std::size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at)) path.replace(at, 2, "__");
  if (path.empty() || path[0] != '/') return path;
  for (const char* p : kSystemPaths) {
    if (path == p) return path;
  }
  return "." + path;
}

// "--option=value" keeps its option and contains its value.
std::string Contain(const std::string& arg) {
  auto eq = arg.find('=');
  if (arg.rfind("--", 0) == 0 && eq != std::string::npos)
    return arg.substr(0, eq + 1) + ContainPath(arg.substr(eq + 1));
  return ContainPath(arg);
}

bool RegularFileUpTo64Mb(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) <= kMaxInputFile && !ec;
}

bool Given(const std::vector<std::string>& args, const std::string& option) {
  for (const auto& a : args) {
    if (a == option || a.rfind(option + "=", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  std::vector<std::string> args{"softserve"};
  std::string current;
  // No bytes, no arguments; otherwise a separator at the end leaves an empty last one.
  for (std::size_t i = 0; size > 0 && i <= size; ++i) {
    if (i == size || data[i] == '\n' || data[i] == '\0') {
      args.push_back(Contain(current));
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (args.size() > 64) return 0;
  EnterScratch();
  ss::fuzz::Reach("parse");
  ss::CommandLineResult r = ss::ParseCommandLine(args);
  if (r.exitCode) {
    ss::fuzz::Check(*r.exitCode == 0 || *r.exitCode == 1, "an exit status other than 0 or 1");
    ss::fuzz::Check(!r.message.empty(), "the program stops without saying why");
    if (*r.exitCode == 1) {
      ss::fuzz::Check(r.message.find('\n') == std::string::npos, "a refusal in more than one line: " + r.message);
    }
    return 0;
  }
  ss::fuzz::Reach("accepted");
  const ss::LaunchOptions& o = r.options;
  ss::fuzz::Check(std::isfinite(o.fixedDt) && o.fixedDt >= 1e-6 && o.fixedDt <= 0.1,
                  "an accepted --fixed-dt outside 1e-6..0.1: " + std::to_string(o.fixedDt));
  ss::fuzz::Check(!o.frames || *o.frames >= 1, "an accepted --frames below 1");
  ss::fuzz::Check(o.autoplayLevels >= 0, "an accepted --autoplay below 0");
  if (Given(args, "--input")) ss::fuzz::Check(RegularFileUpTo64Mb(o.inputFile), "an accepted --input " + o.inputFile);
  if (Given(args, "--publisher")) {
    ss::fuzz::Check(RegularFileUpTo64Mb(o.publisherFile), "an accepted --publisher " + o.publisherFile);
  }
  std::error_code ec;
  if (Given(args, "--data-dir")) {
    ss::fuzz::Check(!o.dataDir.empty() && fs::is_directory(o.dataDir, ec),
                    "an accepted --data-dir '" + o.dataDir + "'");
  }
  if (Given(args, "--assets")) {
    ss::fuzz::Check(!o.assetDir.empty() && fs::is_directory(o.assetDir, ec) && !fs::is_empty(o.assetDir, ec),
                    "an accepted --assets '" + o.assetDir + "'");
  }
  return 0;
}
