#include "platform/store/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/files/FileError.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace ss {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::string TempName(const std::string& path) {
  // Unique per process and call, so a background save and a foreground save never share
  // a temporary.
  static std::atomic<unsigned> counter{0};
  return path + std::string(kTempMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string ParentDir(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void DurableFile::SyncDirectory(const std::string& dir) { Files::SyncDirectory(dir); }

bool DurableFile::Write(const std::string& path, const void* data, std::size_t size, bool keepBackup,
                        std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // Every message names the file and takes its hint from the error code.
  auto failWith = [&](int code) { return fail(FileError::Message("cannot write", path, code)); };
  const std::string dir = ParentDir(path);
  int made = 0;
  if (!Files::DirectoryExists(dir) && !Files::CreateDirectory(dir, &made)) {
    return fail("cannot write " + path + ": " + FileError::Message("cannot make the folder", dir, made));
  }

  struct stat current;
  const bool present = ::lstat(path.c_str(), &current) == 0;
  // A folder where the file belongs stays where it is: the rename would fail anyway, and
  // the no-hard-link fallback below would move the folder in as the backup.
  if (present && S_ISDIR(current.st_mode)) return failWith(EISDIR);

  const std::string tmp = TempName(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return failWith(errno);
  int code = Files::WriteAll(fd, data, size) ? 0 : errno;
#ifndef __EMSCRIPTEN__
  if (code == 0 && ::fsync(fd) != 0) code = errno;
#endif
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) {
    ::unlink(tmp.c_str());
    return failWith(code);
  }

  if (keepBackup && present) {
    const std::string bak = BackupPath(path);
    struct stat kept;
    if (::lstat(bak.c_str(), &kept) == 0 && S_ISDIR(kept.st_mode)) {
      // A folder where the backup belongs would leave this file and every later version
      // of it without one, in silence: it is set aside, said once.
      const std::string aside = SetAside(bak);
      Log::Error(bak + " is a folder, not the backup of " + path + "; " +
                 (aside.empty() ? std::string("it could not be moved aside, so no backup is kept")
                                : "set aside as " + aside));
    }
    // The current version becomes the backup without copying: link it under a temporary
    // name and rename that over the old backup, so "path" itself never goes missing.
    const std::string bakTmp = TempName(BackupPath(path));
    if (::link(path.c_str(), bakTmp.c_str()) == 0) {
      if (::rename(bakTmp.c_str(), BackupPath(path).c_str()) != 0) ::unlink(bakTmp.c_str());
    } else if (S_ISREG(current.st_mode)) {
      // No hard links (the browser's file system): move the old file away instead. A
      // crash before the next rename leaves only the backup, which opening restores.
      ::rename(path.c_str(), BackupPath(path).c_str());
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    code = errno;
    ::unlink(tmp.c_str());
    return failWith(code);
  }
  SyncDirectory(dir);
  Files::RequestPersist();
  return true;
}

bool DurableFile::Remove(const std::string& path) {
  ::unlink(BackupPath(path).c_str());
  bool removed = ::unlink(path.c_str()) == 0;
  SyncDirectory(ParentDir(path));
  Files::RequestPersist();
  return removed;
}

std::string DurableFile::SetAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string target = base;
  for (int n = 1; PathExists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) return {};
  SyncDirectory(ParentDir(path));
  Files::RequestPersist();
  return target;
}

bool DurableFile::RestoreBackup(const std::string& path) {
  if (::rename(BackupPath(path).c_str(), path.c_str()) != 0) return false;
  SyncDirectory(ParentDir(path));
  Files::RequestPersist();
  return true;
}

bool DurableFile::IsTemporaryName(std::string_view fileName) { return fileName.find(kTempMarker) != fileName.npos; }

void DurableFile::RemoveTemporaries(const std::string& dir) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (IsTemporaryName(it->path().filename().string())) fs::remove(it->path(), ec);
  }
}

std::optional<std::vector<std::uint8_t>> DurableFile::ReadAll(const std::string& path, int* error) {
  auto fail = [&](int code) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = code;
    return std::nullopt;
  };
  if (error) *error = 0;
  // Non-blocking, so a pipe in the file's place cannot hang the open; regular files
  // ignore the flag.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(errno);
  std::vector<std::uint8_t> bytes;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int code = errno;
    ::close(fd);
    return fail(code);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode) ? EISDIR : FileError::kNotRegular);
  }
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::array<std::uint8_t, 16384> chunk;
  for (;;) {
    ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      return fail(code);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk.data(), chunk.data() + n);
  }
  ::close(fd);
  return bytes;
}

bool DurableFile::PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::vector<std::uint8_t>> DurableFile::ReadWithRecovery(const std::string& path,
                                                                     const Validator& validate, std::string_view what,
                                                                     bool* damaged) {
  if (damaged) *damaged = false;
  const std::string bak = BackupPath(path);
  if (!PathExists(path) && PathExists(bak)) {
    if (RestoreBackup(path)) Log::Warning(std::string(what) + path + " was missing; restored its backup");
  }
  int readError = 0;
  auto bytes = ReadAll(path, &readError);
  std::string problem;
  if (bytes) {
    problem = validate(*bytes);
    if (problem.empty()) return bytes;
  } else if (readError == ENOENT) {
    return std::nullopt;  // absent: the caller starts from its defaults
  }

  // Any other failure is damage too: taken for absence, the document would start from
  // empty and its next write would link the unreadable file over the good backup.
  if (damaged) *damaged = true;
  std::string aside = SetAside(path);
  std::string message =
      std::string(what) + path +
      (bytes ? " is damaged (" + problem + ")" : " cannot be read (" + FileError::Describe(readError) + ")") + "; " +
      (aside.empty() ? std::string("it could not be moved aside") : "set aside as " + aside);
  int backupError = 0;
  auto backup = ReadAll(bak, &backupError);
  if (!backup && backupError == ENOENT) {
    Log::Error(message + "; no earlier version to fall back on, starting from empty");
    return std::nullopt;
  }
  if (!backup) {
    std::string backupAside = SetAside(bak);
    Log::Error(message + "; its backup cannot be read either (" + FileError::Describe(backupError) +
               (backupAside.empty() ? std::string() : ", set aside as " + backupAside) + "), starting from empty");
    return std::nullopt;
  }
  std::string backupProblem = validate(*backup);
  if (!backupProblem.empty()) {
    std::string backupAside = SetAside(bak);
    Log::Error(message + "; its backup is damaged too (" + backupProblem + ", set aside as " + backupAside +
               "), starting from empty");
    return std::nullopt;
  }
  // Good backup: it becomes the file again (rename, so the good bytes are never rewritten).
  if (!RestoreBackup(path)) Write(path, backup->data(), backup->size(), false);
  Log::Error(message + "; using the last good version from " + bak);
  return backup;
}

std::uint32_t DurableFile::Crc32(const void* data, std::size_t size, std::uint32_t crc) {
  // Eight bytes a step (slicing by eight): every mesh and image read at start is checked,
  // megabytes of them, and a table lookup per byte was most of reading them.
  static const auto tables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (std::size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  auto* p = static_cast<const std::uint8_t*>(data);
  crc = ~crc;
  for (; size >= 8; size -= 8, p += 8) {
    const std::uint32_t lo = crc ^ (static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    const std::uint32_t hi = static_cast<std::uint32_t>(p[4]) | static_cast<std::uint32_t>(p[5]) << 8 |
                             static_cast<std::uint32_t>(p[6]) << 16 | static_cast<std::uint32_t>(p[7]) << 24;
    crc = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^ tables[4][lo >> 24] ^
          tables[3][hi & 0xFF] ^ tables[2][(hi >> 8) & 0xFF] ^ tables[1][(hi >> 16) & 0xFF] ^ tables[0][hi >> 24];
  }
  for (; size > 0; --size, ++p) crc = tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace ss
