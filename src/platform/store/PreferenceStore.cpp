/*
 * Keeps a map of text values in memory and mirrors it to one JSON file. The constructor takes the
 * folder's lock and loads the file through the recovery reader; the setters change only the map
 * and raise `dirty_`, and Flush writes the whole map and lowers it again. Without the lock the map
 * starts empty and nothing reaches the disk.
 */
#include "platform/store/PreferenceStore.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/files/DataDirLock.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"

using nlohmann::json;

namespace ss {
namespace {

// Written by Flush and demanded by the constructor: after a change here, existing files would be
// treated as damaged and set aside.
constexpr int kFormat = 1;

std::unique_ptr<PreferenceStore>& DefaultSlot() {
  static std::unique_ptr<PreferenceStore> slot;
  return slot;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  // The file belongs to its data directory's owner: another process's flush would
  // overwrite ours with its own map.
  std::string dir = Files::Parent(path_);
  std::string error;
  lock_ = DataDirLock::Acquire(dir.empty() ? "." : dir, DataDirLock::Mode::Try, &error);
  if (!lock_) {
    refusal_ = error;
    Log::Error("preference store: " + error + "; " + path_ + " is neither read nor written");
    return;
  }
  // Filled by the check below, which may run twice, on the file and then on its backup. The last
  // parse is the accepted one, so `doc` matches the returned bytes.
  json doc;
  auto bytes = DurableFile::ReadWithRecovery(
      path_,
      [&](const std::vector<std::uint8_t>& b) -> std::string {
        if (b.empty()) return "empty file";
        doc = json::parse(b.begin(), b.end(), nullptr, false);
        if (doc.is_discarded()) return "not JSON";
        if (!doc.is_object()) return "not a JSON object";
        auto f = doc.find("format");
        if (f == doc.end() || !f->is_number_integer() || f->get<int>() != kFormat) return "missing or unknown format";
        auto v = doc.find("values");
        if (v == doc.end() || !v->is_object()) return "no \"values\" object";
        for (auto& [key, value] : v->items()) {
          if (!value.is_string()) return "the value of \"" + key + "\" is not text";
        }
        return {};
      },
      "preference store: ");
  if (!bytes) return;
  for (auto& [key, value] : doc["values"].items()) values_.emplace(key, value.get<std::string>());
}

PreferenceStore& PreferenceStore::Default() {
  auto& slot = DefaultSlot();
  std::string path = Files::Join(Files::DataDir(), kFileName);
  if (!slot || slot->path() != path) slot = std::make_unique<PreferenceStore>(path);
  return *slot;
}

// Nothing is flushed here, so changes still pending are dropped with the store.
void PreferenceStore::ResetDefault() { DefaultSlot().reset(); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(defaultValue) : it->second;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  // Storing the same text again leaves `dirty_` alone and so spares the next Flush a write.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

bool PreferenceStore::DeleteAll() {
  values_.clear();
  // Set even when the map was already empty, so that Flush really writes the empty file.
  dirty_ = true;
  return Flush();
}

bool PreferenceStore::Flush() {
  // Tested before the lock, so a store without the lock fails only once something has changed.
  if (!dirty_) return true;
  std::string error = refusal_;
  if (!lock_) {
    Log::Error("preference store: cannot write " + path_ + ": " + error);
    return false;
  }
  try {
    json values = json::object();
    for (auto& [key, value] : values_) values[key] = value;
    // A strict dump throws on text that is not UTF-8; the catch below turns that into a logged
    // failure and `dirty_` stays set.
    std::string text = json{{"format", kFormat}, {"values", values}}.dump(2) + "\n";
    if (DurableFile::Write(path_, text, true, &error)) {
      dirty_ = false;
      return true;
    }
  } catch (const std::exception& e) {
    error = "cannot encode " + path_ + ": " + e.what();
  }
  // The error names the file and the reason.
  Log::Error("preference store: " + error + " (changes kept for the next flush)");
  return false;
}

}  // namespace ss
