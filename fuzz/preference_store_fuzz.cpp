// The preference store's file (<data dir>/prefs.json, platform/store/PreferenceStore.h),
// with its backup: the input is prefs.json, or a bundle (FuzzSupport.h) of prefs.json and
// prefs.json.bak. Open, read every key the files name, set one and flush, reopen: the
// flushed value is there and every value read before is unchanged.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "platform/files/Files.h"
#include "platform/store/PreferenceStore.h"

using nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  std::string dir = ss::fuzz::FreshDir("prefs");
  auto files = ss::fuzz::WriteBundle(ss::fuzz::SplitBundle(data, size, ss::PreferenceStore::kFileName), dir);
  std::string path = ss::Files::Join(dir, ss::PreferenceStore::kFileName);

  std::map<std::string, std::string> read;
  const std::string ackKey = "fuzz-ack", ackValue = "flushed " + std::to_string(size);
  bool acknowledged = false;
  {
    ss::PreferenceStore store(path);
    ss::fuzz::Reach("open");
    for (const auto& f : files) {
      json doc = json::parse(f.bytes, nullptr, false);
      if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) continue;
      ss::fuzz::Reach("values");
      for (auto& [key, value] : doc["values"].items()) {
        if (store.HasKey(key)) read[key] = store.GetString(key);
      }
    }
    read.erase(ackKey);
    store.SetString(ackKey, ackValue);
    acknowledged = store.Flush();
  }
  ss::PreferenceStore again(path);
  if (acknowledged) {
    ss::fuzz::Check(again.GetString(ackKey) == ackValue, "a flushed preference is gone after reopening");
    for (const auto& [key, value] : read) {
      ss::fuzz::Check(again.HasKey(key) && again.GetString(key) == value, "preference \"" + key + "\" changed");
    }
  }
  return 0;
}
