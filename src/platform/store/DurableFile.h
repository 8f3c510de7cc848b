#pragma once
// How every store file reaches the disk, and how a damaged one is set aside.
//
// A write goes to a fresh temporary file beside the target, is flushed and synced, then
// the current file is kept as "<name>.bak" (a hard link, so no copy) and the temporary is
// renamed over the target, and the directory is synced. A crash at any point leaves the
// old file or the new one, whole; nothing is ever rewritten in place.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

class DurableFile {
 public:
  // Writes `data` durably over `path` (creating the parent directory), keeping the
  // previous version as BackupPath(path) when `keepBackup`. On failure returns false and,
  // when given, fills `error` with the reason; the old file is untouched.
  static bool Write(const std::string& path, const void* data, std::size_t size, bool keepBackup = true,
                    std::string* error = nullptr);
  static bool Write(const std::string& path, std::string_view text, bool keepBackup = true,
                    std::string* error = nullptr) {
    return Write(path, text.data(), text.size(), keepBackup, error);
  }

  // Removes the file and its backup (backup first, so a crash in between never brings a
  // deleted value back), then syncs the directory. True when the file was there.
  static bool Remove(const std::string& path);

  // Moves a damaged file aside as "<path>.damaged-YYYYMMDD-HHMMSS[-n]" and returns the new
  // name (empty when it could not be moved).
  static std::string SetAside(const std::string& path);

  // Renames the backup into place; true on success.
  static bool RestoreBackup(const std::string& path);

  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  // Something of any kind (file, folder, link) is at `path`.
  static bool PathExists(const std::string& path);
  // Whether a directory entry is one of our temporaries (left behind by a crash).
  static bool IsTemporaryName(std::string_view fileName);
  // Deletes our temporaries left in `dir` by a crash. Only while holding the data
  // directory's lock (DataDirLock): a live writer's temporaries look just the same.
  static void RemoveTemporaries(const std::string& dir);

  // The whole file. nullopt when it cannot be read, with `error` (when given) set to the
  // errno, EISDIR for a folder or FileError::kNotRegular for a device, pipe or socket.
  static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, int* error = nullptr);

  // Checks bytes read from a file: empty text when they are good, else what is wrong.
  using Validator = std::function<std::string(const std::vector<std::uint8_t>&)>;
  // Reads `path` and checks it. A file that fails the check, or exists but cannot be read
  // (any error but "no such file": no permission, a folder in its place, ...), is logged
  // as an error with the reason (the message starts with `what`), set aside, and its backup
  // is checked and, when good, put back in its place and returned. A missing file whose
  // backup exists (a crash between the two renames of a write without hard links) is
  // restored from the backup.
  // nullopt when there is no good version; `damaged` tells whether that was because of
  // damage rather than absence.
  static std::optional<std::vector<std::uint8_t>> ReadWithRecovery(const std::string& path, const Validator& validate,
                                                                    std::string_view what, bool* damaged = nullptr);

  // CRC-32 (IEEE), for the binary formats' damage check.
  static std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

  static void SyncDirectory(const std::string& dir);
};

}  // namespace ss
