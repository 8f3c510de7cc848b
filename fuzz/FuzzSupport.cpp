/*
 * Gives a fuzz target its file-system fixture and a record of how far an input got. Input bytes go
 * through SplitBundle into entries, and WriteBundle puts those that pass SafeRelativePath under a
 * root the caller usually gets from FreshDir. FreshDir in turn builds on ScratchDir, which picks
 * and cleans the per-process folder on its first call. The stage set and the scratch path are
 * process-wide statics, so stages pile up across inputs until ClearReached is called.
 */
#include "FuzzSupport.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace ss::fuzz {
namespace {

std::set<std::string, std::less<>>& Stages() {
  static std::set<std::string, std::less<>> stages;
  return stages;
}

constexpr std::string_view kMarker = "@@ ";
constexpr std::size_t kMaxParts = 4;

}  // namespace

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  Log::SetConsole(false);
}

void Reach(std::string_view stage) {
  auto& stages = Stages();
  if (stages.find(stage) == stages.end()) stages.emplace(stage);
}
const std::set<std::string, std::less<>>& Reached() { return Stages(); }
void ClearReached() { Stages().clear(); }

void Fail(std::string_view what) {
  // The precision bounds the print, since a view need not end in a NUL.
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

const std::string& ScratchDir() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& dir = *[] {
    fs::path base;
    if (const char* env = std::getenv("SS_FUZZ_SCRATCH"); env && *env) {
      base = env;
    } else if (::access("/dev/shm", W_OK) == 0) {
      base = "/dev/shm";
    } else {
      base = fs::temp_directory_path();
    }
    fs::path d = base / ("ss-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    // A run that aborted (every finding does) left its folder behind; its process is gone.
    for (auto it = fs::directory_iterator(base, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().string();
      // The prefix is 8 characters long. Allowing at most nine digits after it keeps the number
      // within a 32-bit pid, so std::stol cannot throw.
      if (name.rfind("ss-fuzz-", 0) != 0 || name.size() == 8 || name.size() > 8 + 9 ||
          name.find_first_not_of("0123456789", 8) != std::string::npos) {
        continue;
      }
      pid_t pid = static_cast<pid_t>(std::stol(name.substr(8)));
      std::error_code ignored;
      // Signal 0 delivers nothing and only probes. ESRCH alone means the process is gone; a live
      // process of another user gives EPERM, and its folder stays.
      if (::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(it->path(), ignored);
    }
    ec.clear();
    // The sweep skips this process's own pid because it is alive, so a leftover from an earlier
    // process with the same pid is removed here.
    fs::remove_all(d, ec);
    fs::create_directories(d, ec);
    auto* path = new std::string(d.string());
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ScratchDir(), ignored);
    });
    return path;
  }();
  return dir;
}

std::string FreshDir(std::string_view name) {
  fs::path d = fs::path(ScratchDir()) / std::string(name);
  std::error_code ec;
  // A bundle may have taken write permission away; removal needs it back.
  fs::remove_all(d, ec);
  if (ec) {
    // The iterator descends only on increment, so a folder gets its permissions back before it is
    // opened.
    for (auto it = fs::recursive_directory_iterator(d, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(d, ec);
  }
  fs::create_directories(d, ec);
  if (ec) Fail("cannot make the scratch folder " + d.string() + ": " + ec.message());
  return d.string();
}

std::vector<BundleEntry> SplitBundle(const std::uint8_t* data, std::size_t size, std::string_view defaultPath) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<BundleEntry> out;
  if (in.substr(0, kMarker.size()) != kMarker) {
    out.push_back({std::string(defaultPath), std::string(in), false});
    return out;
  }
  std::size_t at = 0;
  while (at < in.size()) {
    std::size_t headerEnd = in.find('\n', at);
    // `at` is always on a marker, so subtracting its 3 characters cannot underflow. For "@@
    // a\nhi\n@@ b" the newline is at 4 and the header is 4 - 0 - 3 = 1 character, "a".
    std::string_view header = in.substr(at + kMarker.size(), headerEnd == in.npos ? in.npos : headerEnd - at - 3);
    std::size_t bodyStart = headerEnd == in.npos ? in.size() : headerEnd + 1;
    // Starts at the header's own newline, so an empty body is noticed: in "@@ a\n@@ b" the match
    // is at 4, before bodyStart 5, and the clamp below makes the body empty.
    std::size_t next = in.find("\n@@ ", bodyStart == 0 ? 0 : bodyStart - 1);
    std::size_t bodyEnd = next == in.npos ? in.size() : next;
    if (bodyEnd < bodyStart) bodyEnd = bodyStart;
    BundleEntry e;
    e.directory = !header.empty() && header.back() == '/';
    e.path = std::string(e.directory ? header.substr(0, header.size() - 1) : header);
    e.bytes = std::string(in.substr(bodyStart, bodyEnd - bodyStart));
    out.push_back(std::move(e));
    if (next == in.npos) break;
    at = next + 1;
  }
  return out;
}

bool SafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() > 160) return false;
  std::size_t parts = 0, start = 0;
  // `<=` gives a trailing slash one more, empty part, so "a/" is refused; a leading slash fails
  // the same way, which rules out absolute paths.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == path.npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                c == '%' || c == '-';
      if (!ok) return false;
    }
    if (++parts > kMaxParts) return false;
    start = end + 1;
  }
  return true;
}

std::vector<BundleEntry> WriteBundle(const std::vector<BundleEntry>& entries, const std::string& root) {
  std::vector<BundleEntry> written;
  for (const auto& e : entries) {
    if (!SafeRelativePath(e.path)) continue;
    fs::path target = fs::path(root) / e.path;
    std::error_code ec;
    if (e.directory) {
      fs::create_directories(target, ec);
    } else {
      fs::create_directories(target.parent_path(), ec);
      std::error_code absent;
      // An earlier entry may have made this path a folder, as "a/b" does before "a"; the later
      // file is then skipped.
      if (fs::is_directory(target, absent)) continue;
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      if (!out) continue;
      out.write(e.bytes.data(), static_cast<std::streamsize>(e.bytes.size()));
      if (!out) continue;
    }
    if (!ec) written.push_back(e);
  }
  return written;
}

}  // namespace ss::fuzz
