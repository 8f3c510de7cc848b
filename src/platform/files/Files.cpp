/*
 * Finds the data and asset directories, and reads, lists, writes and deletes files. Each directory
 * sits in a function-local static, filled by its setter or on the first ask. File errors come back
 * as false, nullopt or a shorter list, not as exceptions. A finished WriteAtomic or a delete calls
 * RequestPersist; in the browser build this raises a flag, the next FlushPersist starts one copy
 * to IndexedDB for all writes so far, and ss_files_persisted counts that copy as ended.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Probe.h"
#include "platform/files/FileError.h"
#include "platform/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fs = std::filesystem;

namespace ss {
namespace {

// Empty means not chosen yet, so after SetDataDir with an empty string the next DataDir call works
// out the default again.
std::string& DataDirSlot() {
  static std::string dir;
  return dir;
}
std::string& AssetDirSlot() {
  static std::string dir;
  return dir;
}
[[maybe_unused]] bool& PersistPending() {
  static bool pending = false;
  return pending;
}
// IndexedDB copies in flight: a page closed before they finish keeps the older copy.
[[maybe_unused]] int& PersistInFlight() {
  static int count = 0;
  return count;
}
// "files.persisted" is "1" once every write so far has reached IndexedDB (set only when
// it changes, so a frame that saves nothing sets nothing).
[[maybe_unused]] void ShowPersisted() {
  static int shown = -1;
  // Both must hold: a write made while a copy runs raises the flag again, and that copy may not
  // include it.
  const int now = !PersistPending() && PersistInFlight() == 0;
  if (now == shown) return;
  shown = now;
  Probe::Set("files.persisted", now ? "1" : "0");
}

}  // namespace

bool Files::WriteAll(int fd, const void* data, std::size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write, go on from the first byte not taken: 4 of 10 written leaves 6, starting
    // at p + 4.
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void Files::SyncDirectory(const std::string& dir) {
#ifndef __EMSCRIPTEN__
  // Parent gives an empty string for a bare file name, which here means the working directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  (void)dir;
#endif
}

std::string Files::DefaultDataDir() {
  // A variable that is set but empty counts as unset. XDG_DATA_HOME=/x gives /x/softserve; with
  // neither variable the path is relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Join(xdg, "softserve");
  if (const char* home = std::getenv("HOME"); home && *home) return Join(Join(home, ".local/share"), "softserve");
  return "softserve-data";
}

const std::string& Files::DataDir() {
  auto& dir = DataDirSlot();
  if (dir.empty()) {
#ifdef __EMSCRIPTEN__
    dir = "/data";
#else
    dir = DefaultDataDir();
#endif
    CreateDirectory(dir);
  }
  return dir;
}

void Files::SetDataDir(const std::string& dir) {
  DataDirSlot() = dir;
  // Made here because DataDir creates a folder only while the slot is empty.
  if (!dir.empty()) CreateDirectory(dir);
}

const std::string& Files::AssetDir() {
  auto& dir = AssetDirSlot();
  if (dir.empty()) {
    if (const char* env = std::getenv("SS_ASSETS"); env && *env) {
      dir = env;
    } else if (DirectoryExists("assets")) {
      dir = "assets";
#ifdef SS_SOURCE_ASSETS
    } else if (DirectoryExists(SS_SOURCE_ASSETS)) {
      dir = SS_SOURCE_ASSETS;
#endif
    } else {
      // Kept even though no such folder was found: the slot is then filled, and later calls do not
      // search again.
      dir = "assets";
    }
  }
  return dir;
}

void Files::SetAssetDir(const std::string& dir) { AssetDirSlot() = dir; }

std::string Files::AssetPath(const std::string& relative) { return Join(AssetDir(), relative); }

bool Files::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::CreateDirectory(const std::string& path, int* error) {
  std::error_code ec;
  // This call's outcome does not decide the result. The check below does, so a folder that was
  // already there counts as success.
  fs::create_directories(path, ec);
  std::error_code isDir;
  if (fs::is_directory(path, isDir)) return true;
  // A file where a folder of the path belongs fails with "File exists"; say what is wrong.
  if (error) *error = !ec || ec.value() == EEXIST ? ENOTDIR : ec.value();
  return false;
}

bool Files::DeleteFile(const std::string& path) {
  std::error_code ec;
  // This check follows symbolic links but remove does not: for a link to a file, the link goes and
  // the file stays.
  if (!fs::is_regular_file(path, ec)) return false;
  bool removed = fs::remove(path, ec);
  if (removed) RequestPersist();
  return removed;
}

bool Files::DeleteDirectory(const std::string& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return false;
  fs::remove_all(path, ec);
  // Asked for even after an error, since remove_all may have deleted part of the tree by then.
  RequestPersist();
  return !ec;
}

static std::vector<std::string> ListEntries(const std::string& dir, bool directories) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  // An error while stepping ends the loop, and the entries gathered so far are still returned.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    bool isDir = it->is_directory(ec);
    if (isDir == directories) out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Files::ListFiles(const std::string& dir) { return ListEntries(dir, false); }
std::vector<std::string> Files::ListDirectories(const std::string& dir) { return ListEntries(dir, true); }

std::optional<std::string> Files::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // Only the input stream is asked: an empty file sets the fail bit on ss instead, and so reads as
  // an empty string, not as nullopt.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> Files::ReadAssetText(const std::string& relative) { return ReadText(AssetPath(relative)); }

bool Files::WriteAtomic(const std::string& path, const void* data, std::size_t size) {
  // The hint comes from the error code: this writes screenshots and reports wherever they
  // were asked for, not only into the data directory.
  auto fail = [&](int code) {
    Log::Error(FileError::Message("cannot write", path, code));
    return false;
  };
  std::string dir = Parent(path);
  if (!dir.empty()) CreateDirectory(dir);
  // A unique temporary name per writer, so a background save and a foreground save never
  // share a half-written file.
  static std::atomic<unsigned> counter{0};
  // The process id separates processes, the counter the writers within one: a.json.tmp812-0, then
  // a.json.tmp812-1. It must lie beside the target, as rename cannot cross file systems.
  std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  // From here code keeps the first failure: later steps set it only while it is 0, and the
  // descriptor is closed either way.
  int code = WriteAll(fd, data, size) ? 0 : errno;
#ifndef __EMSCRIPTEN__
  // Must come before the rename, or a crash could leave the final name on contents that never
  // reached the disk.
  if (code == 0 && ::fsync(fd) != 0) code = errno;
#endif
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(tmp.c_str());
    return fail(code);
  }
  SyncDirectory(dir);
  RequestPersist();
  return true;
}

std::string Files::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  // An absolute second part wins, so AssetPath of "/x/a.png" ignores the asset directory.
  if (!b.empty() && b.front() == '/') return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

std::string Files::FileName(const std::string& path) { return fs::path(path).filename().string(); }
std::string Files::Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

void Files::RequestPersist() {
#ifdef __EMSCRIPTEN__
  PersistPending() = true;
  ShowPersisted();
#endif
}

void Files::FlushPersist() {
#ifdef __EMSCRIPTEN__
  if (!PersistPending()) return;
  // Cleared before the copy starts, so a write made during it raises the flag anew and a later
  // call copies that too.
  PersistPending() = false;
  ++PersistInFlight();
  EM_ASM({
    if (typeof FS !== 'undefined' && FS.syncfs) {
      FS.syncfs(false, function(err) {
        if (err) console.error('softserve: saving to IndexedDB failed', err);
        Module._ss_files_persisted();
      });
    } else {
      // With no syncfs the end is still reported, or the count would never return to 0.
      Module._ss_files_persisted();
    }
  });
#endif
}

}  // namespace ss

#ifdef __EMSCRIPTEN__
// The end of one IndexedDB copy (successful or not: a failure is logged where it happens).
extern "C" EMSCRIPTEN_KEEPALIVE void ss_files_persisted() {
  // ShowPersisted tests for exactly 0, so the count must not fall below it.
  if (ss::PersistInFlight() > 0) --ss::PersistInFlight();
  ss::ShowPersisted();
}
#endif
