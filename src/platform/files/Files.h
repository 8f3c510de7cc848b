#pragma once
// The app's persistent data directory and its read-only asset directory, and the
// small set of file operations the game uses. Paths are UTF-8 text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ss {

class Files {
 public:
  // Data directory: --data-dir, else $XDG_DATA_HOME/softserve, else ~/.local/share/softserve
  // (the browser build mounts an IndexedDB-backed folder). Created on first use.
  static const std::string& DataDir();
  static void SetDataDir(const std::string& dir);
  // The directory the default would pick from the environment, without touching it.
  static std::string DefaultDataDir();

  // Asset directory: --assets, else $SS_ASSETS, else "assets" beside the executable's
  // working directory or the source tree it was built from.
  static const std::string& AssetDir();
  static void SetAssetDir(const std::string& dir);
  static std::string AssetPath(const std::string& relative);

  static bool FileExists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  // Creates the directory and its parents; true if it exists afterwards. Otherwise `error`,
  // when given, gets the errno of the failure.
  static bool CreateDirectory(const std::string& path, int* error = nullptr);
  // Removes a file; false when it was not there or could not be removed.
  static bool DeleteFile(const std::string& path);
  // Removes a directory and everything in it.
  static bool DeleteDirectory(const std::string& path);
  // Full paths of the entries of `dir`, sorted by name; empty when it does not exist.
  static std::vector<std::string> ListFiles(const std::string& dir);
  static std::vector<std::string> ListDirectories(const std::string& dir);

  static std::optional<std::string> ReadText(const std::string& path);
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
  // Reads a text file from the asset directory.
  static std::optional<std::string> ReadAssetText(const std::string& relative);

  // Writes beside the target, flushes and syncs, then renames into place (and syncs the
  // directory), so a crash leaves the old file or the new one, never a torn one.
  static bool WriteAtomic(const std::string& path, const void* data, std::size_t size);
  static bool WriteAtomic(const std::string& path, const std::string& text) {
    return WriteAtomic(path, text.data(), text.size());
  }

  // Writes all of `size` bytes to an open descriptor, retrying short and interrupted writes.
  static bool WriteAll(int fd, const void* data, std::size_t size);
  // Makes a rename or creation inside `dir` durable (a no-op where the platform has none).
  static void SyncDirectory(const std::string& dir);

  static std::string Join(const std::string& a, const std::string& b);
  static std::string FileName(const std::string& path);
  static std::string Parent(const std::string& path);

  // Called after a durable write in the browser build: batches an IndexedDB sync to at
  // most once per frame. No-op natively.
  static void RequestPersist();
  // Runs a pending sync (the shell calls this once per frame).
  static void FlushPersist();
};

}  // namespace ss
