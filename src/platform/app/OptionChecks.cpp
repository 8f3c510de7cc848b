/*
 * Checks paths and descriptors from the command line by asking the system about them, and words
 * each refusal as one line that starts with the option. The tests run from the broadest to the
 * narrowest, so the message names the first thing that is wrong. CheckDataDir is the one that
 * changes anything: it may create the directory.
 */
#include "platform/app/OptionChecks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ss {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetMarker = "fonts/ui.otf";

std::string Errno() { return std::strerror(errno); }

}  // namespace

std::string CheckInputFile(const std::string& option, const std::string& path) {
  if (path.empty()) return option + ": empty path";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return option + ": " + path + ": " + Errno();
  if (!S_ISREG(st.st_mode)) return option + ": " + path + " is not a regular file";
  // The limit itself is allowed: 67108864 bytes pass, one more is refused. The shift by 20 turns
  // the limit back into 64 for the message.
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxInputFileBytes)
    return option + ": " + path + " is " + std::to_string(st.st_size) + " bytes, over the " +
           std::to_string(kMaxInputFileBytes >> 20) + " MB an input file may have";
  if (::access(path.c_str(), R_OK) != 0) return option + ": " + path + " cannot be read: " + Errno();
  return {};
}

std::string CheckDataDir(const std::string& option, const std::string& dir) {
  // An empty value would silently mean the default directory.
  if (dir.empty()) return option + ": empty path (leave the option out for the default data directory)";
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (fs::exists(status) && !fs::is_directory(status)) return option + ": " + dir + " is not a directory";
  // A status that could not be read at all also counts as not existing, so create_directories then
  // meets the obstacle and ec supplies the reason.
  if (!fs::exists(status)) {
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
      return option + ": cannot create " + dir + ": " + (ec ? ec.message() : "not a directory");
  }
  // Making files in a directory takes search permission as well as write permission, hence both
  // bits.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return option + ": " + dir + " cannot be written: " + Errno();
  return {};
}

std::string CheckAssetDir(const std::string& option, const std::string& dir) {
  if (dir.empty()) return option + ": empty path";
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (!fs::exists(status)) return option + ": no folder " + dir;
  if (!fs::is_directory(status)) return option + ": " + dir + " is not a directory";
  if (!fs::is_regular_file(fs::path(dir) / kAssetMarker, ec))
    return option + ": " + dir + " holds no " + kAssetMarker + ", so it is not the game's asset folder";
  return {};
}

std::string CheckWritableFd(const std::string& option, int fd) {
  const std::string head = option + " " + std::to_string(fd) + ": ";
  if (fd >= 0 && fd <= 2)
    return head + "standard input, output and error are taken; give a descriptor of its own (3 or above)";
#ifdef __EMSCRIPTEN__
  return head + "the browser build has no file descriptors";
#else
  // A negative number skips fcntl and falls into the same refusal as a closed descriptor. F_GETFL
  // only asks, so nothing is written to the descriptor.
  const int flags = fd < 0 ? -1 : ::fcntl(fd, F_GETFL);
  if (flags < 0) return head + "no such open file descriptor (open it for writing before starting, e.g. 3>file)";
  // The access mode is a field to be masked out, not a single bit; write-only and read-write both
  // pass.
  if ((flags & O_ACCMODE) == O_RDONLY) return head + "the descriptor is open for reading only";
  return {};
#endif
}

}  // namespace ss
