#pragma once
// The small text → text preference store (the red-envelope record lives here). Changes
// stay in memory until Flush(), which writes the whole map durably to its own file
// (<data dir>/prefs.json) with the same temporary-sync-rename and backup as the save store.
// A damaged file is logged, set aside and replaced by its last good version. It shares its
// folder's lock (DataDirLock) with the save store; when another process owns the folder the
// store holds nothing and every flush fails. Main thread.
#include <map>
#include <string>
#include <string_view>

#include "platform/files/DataDirLock.h"

namespace ss {

class PreferenceStore {
 public:
  explicit PreferenceStore(std::string path);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The store at Files::DataDir()/prefs.json, opened on first use and reopened when the
  // data directory changed since.
  static PreferenceStore& Default();
  static void ResetDefault();
  static constexpr const char* kFileName = "prefs.json";

  // `defaultValue` when the key is absent.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // Empties the store and flushes at once: a reset must stick even if the game is killed
  // right after it.
  bool DeleteAll();
  // Writes the map when it changed since the last flush. False (and an error log) when the
  // write failed; the changes stay pending for the next flush.
  bool Flush();

  bool dirty() const { return dirty_; }
  const std::string& path() const { return path_; }

 private:
  DataDirLock::Handle lock_;
  std::string refusal_;  // why the lock went to someone else
  std::string path_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace ss
