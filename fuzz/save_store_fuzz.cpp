// The save store's data directory (platform/store/SaveStore.h), made from a bundle
// (FuzzSupport.h) of what a data directory holds:
//   store/keys.json, store/containers/<name>.json, store/images/<name>.png,
//   store/journal.bin, any file elsewhere in the data directory (path keys), and
//   store/journal.records: one journal payload a line, written as a journal whose header
//   and records check out, so the fuzzer reaches the replay without finding checksums.
// Input that is not a bundle is store/keys.json.
//
// One run: open the store, read every key the bundle names as every type, save a plain
// key, a tagged key and an image, copy the directory while the store is still open (what a
// crash leaves), close. Then the directory, reopened, and the copy, opened, must give the
// acknowledged saves back and every value read before, unchanged.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/files/Files.h"
#include "platform/store/DurableFile.h"
#include "platform/store/MeshCodec.h"
#include "platform/store/SaveStore.h"
#include "platform/store/StoreJournal.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::size_t kMaxKeys = 48;
constexpr const char* kRecords = "store/journal.records";
constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool IsPng(std::string_view bytes) { return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngMagic, 8) == 0; }

// The store's file names: letters, digits, '_' and '-' as they are, anything else %XX.
std::optional<std::string> Unescape(std::string_view stem) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    if (stem[i] != '%') {
      out += stem[i];
      continue;
    }
    if (i + 2 >= stem.size() || hex(stem[i + 1]) < 0 || hex(stem[i + 2]) < 0) return std::nullopt;
    out += static_cast<char>(hex(stem[i + 1]) * 16 + hex(stem[i + 2]));
    i += 2;
  }
  return out;
}

// A journal of epoch 1 holding `payloads`, laid out as StoreJournal writes it.
std::string JournalOf(const std::vector<std::string>& payloads) {
  std::string out(ss::StoreJournal::kCapacity, '\0');
  const char magic[8] = {'S', 'S', 'J', 'R', 'N', 'L', 1, 0};
  std::uint64_t epoch = 1;
  std::memcpy(out.data(), magic, 8);
  std::memcpy(out.data() + 8, &epoch, 8);
  std::uint32_t crc = ss::DurableFile::Crc32(out.data(), 16);
  std::memcpy(out.data() + 16, &crc, 4);
  std::size_t at = ss::StoreJournal::kHeaderSize;
  for (const auto& p : payloads) {
    if (at + 16 + p.size() > out.size()) break;
    std::uint32_t length = static_cast<std::uint32_t>(p.size());
    std::memcpy(out.data() + at, &length, 4);
    std::memcpy(out.data() + at + 4, &epoch, 8);
    std::uint32_t c = ss::DurableFile::Crc32(out.data() + at, 12);
    c = ss::DurableFile::Crc32(p.data(), p.size(), c);
    std::memcpy(out.data() + at + 12, &c, 4);
    std::memcpy(out.data() + at + 16, p.data(), p.size());
    at += 16 + p.size();
  }
  return out;
}

// The keys a bundle names: plain keys of keys documents and image files, the tags of
// container documents and files, and the files outside the store (as path keys).
struct Keys {
  std::set<std::string> names;
  std::set<std::string> containerFiles;  // names of the containers/ files
  void Add(std::string key) {
    if (names.size() < kMaxKeys) names.insert(std::move(key));
  }
  void FromDocument(const json& doc) {
    if (!doc.is_object()) return;
    if (auto k = doc.find("keys"); k != doc.end() && k->is_object()) {
      for (auto& [name, cell] : k->items()) Add(name);
    }
    auto c = doc.find("container");
    auto t = doc.find("tags");
    if (c != doc.end() && c->is_string()) {
      Add(c->get<std::string>());
      if (t != doc.end() && t->is_object()) {
        for (auto& [tag, cell] : t->items()) Add(c->get<std::string>() + "?tag=" + tag);
      }
    }
  }
};

Keys KeysOf(const std::vector<ss::fuzz::BundleEntry>& entries, const std::string& dataDir) {
  Keys keys;
  for (const auto& e : entries) {
    if (e.directory) continue;
    if (e.path == kRecords) {
      std::size_t start = 0;
      while (start <= e.bytes.size()) {
        std::size_t end = e.bytes.find('\n', start);
        if (end == std::string::npos) end = e.bytes.size();
        keys.FromDocument(json::parse(e.bytes.substr(start, end - start), nullptr, false));
        start = end + 1;
      }
      continue;
    }
    if (!StartsWith(e.path, "store/")) {
      keys.Add(dataDir + "/" + e.path);
      continue;
    }
    keys.FromDocument(json::parse(e.bytes, nullptr, false));
    std::string file = e.path.substr(e.path.rfind('/') + 1);
    if (StartsWith(e.path, "store/containers/") && EndsWith(file, ".json")) {
      if (auto name = Unescape(file.substr(0, file.size() - 5))) {
        keys.Add(*name);
        keys.containerFiles.insert(*name);
        keys.Add(*name + "?tag=probe");
      }
    } else if (StartsWith(e.path, "store/images/") && EndsWith(file, ".png")) {
      if (auto name = Unescape(file.substr(0, file.size() - 4))) keys.Add(*name);
    }
  }
  return keys;
}

std::string Floats(const float* f, std::size_t n) {
  std::string out;
  char buf[32];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%a,", static_cast<double>(f[i]));
    out += buf;
  }
  return out;
}

// Every value `key` holds, one text per type that loads.
std::map<std::string, std::string> ReadAll(ss::SaveStore& store, const std::string& key) {
  std::map<std::string, std::string> out;
  if (auto v = store.LoadInt(key)) out["int32"] = std::to_string(*v);
  if (auto v = store.LoadDouble(key)) out["double"] = json(*v).dump();
  if (auto v = store.LoadBool(key)) out["bool"] = *v ? "true" : "false";
  if (auto v = store.LoadString(key)) out["text"] = *v;
  if (auto v = store.LoadDateTime(key)) out["datetime"] = std::to_string(v->localMs);
  if (auto v = store.LoadIntList(key)) out["intlist"] = json(*v).dump();
  if (auto v = store.LoadColor(key)) out["color"] = Floats(&v->r, 4);
  if (auto v = store.LoadMesh(key)) {
    auto bytes = ss::MeshCodec::Encode(*v);
    out["mesh"] = std::string(bytes.begin(), bytes.end());
  }
  if (auto v = store.LoadImage(key)) {
    out["image"] = std::to_string(v->width()) + "x" + std::to_string(v->height()) + ":" +
                   std::string(v->pixels().begin(), v->pixels().end());
  }
  store.Exists(key);
  return out;
}

ss::Texture2D Picture() {
  ss::Texture2D t(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) t.SetPixel(x, y, ss::Color(x / 2.0f, y, 0.5f, 1));
  return t;
}

struct Saved {
  std::map<std::string, std::map<std::string, std::string>> values;  // key → type → value
};

// Path keys are absolute: in the copy they name the copy's own files.
void CheckSame(const std::string& dir, const std::string& originalDir, const Saved& before, const char* what) {
  ss::SaveStore store(dir);
  for (const auto& [originalKey, types] : before.values) {
    std::string key = originalKey;
    if (StartsWith(key, originalDir + "/")) key = dir + key.substr(originalDir.size());
    auto now = ReadAll(store, key);
    for (const auto& [type, value] : types) {
      auto it = now.find(type);
      ss::fuzz::Check(it != now.end(), std::string(what) + ": " + type + " \"" + key + "\" is gone");
      ss::fuzz::Check(it->second == value, std::string(what) + ": " + type + " \"" + key + "\" changed");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  std::string root = ss::fuzz::FreshDir("store");
  std::string dataDir = root + "/data", copyDir = root + "/crash-copy";
  auto entries = ss::fuzz::SplitBundle(data, size, "store/keys.json");
  std::vector<ss::fuzz::BundleEntry> files;
  std::vector<std::string> records;
  for (auto& e : entries) {
    if (e.path != kRecords) {
      files.push_back(e);
      continue;
    }
    std::size_t start = 0;
    while (start <= e.bytes.size()) {
      std::size_t end = e.bytes.find('\n', start);
      if (end == std::string::npos) end = e.bytes.size();
      records.push_back(e.bytes.substr(start, end - start));
      start = end + 1;
    }
  }
  fs::create_directories(dataDir);
  files = ss::fuzz::WriteBundle(files, dataDir);
  if (!records.empty() && ss::DurableFile::Write(dataDir + "/store/journal.bin", JournalOf(records), false)) {
    ss::fuzz::Reach("journal");
    files.push_back({kRecords, {}, false});
    for (auto& r : records) files.back().bytes += r + "\n";
  }
  for (const auto& f : files) {
    if (f.path == "store/keys.json" && !f.directory) ss::fuzz::Reach("keys");
    if (StartsWith(f.path, "store/containers/") && !f.directory) ss::fuzz::Reach("container");
    if (StartsWith(f.path, "store/images/") && IsPng(f.bytes)) ss::fuzz::Reach("image");
    if (!StartsWith(f.path, "store/") && IsPng(f.bytes)) ss::fuzz::Reach("path-image");
    if (!StartsWith(f.path, "store/") &&
        ss::MeshCodec::HasMagic(reinterpret_cast<const std::uint8_t*>(f.bytes.data()), f.bytes.size())) {
      ss::fuzz::Reach("path-mesh");
    }
  }
  Keys keys = KeysOf(files, dataDir);

  Saved saved;
  const std::int32_t ackValue = 1000 + static_cast<std::int32_t>(size % 1000);
  const std::string ackText = "saved " + std::to_string(ackValue);
  const ss::Texture2D picture = Picture();
  bool copied = false;
  {
    ss::SaveStore store(dataDir);
    ss::fuzz::Reach("open");
    // Whether a container exists does not depend on whether its file was read yet (a read
    // of one of its tags, below, reads it).
    std::map<std::string, bool> existed;
    for (const auto& name : keys.containerFiles) existed[name] = store.Exists(name);
    for (const auto& key : keys.names) {
      auto values = ReadAll(store, key);
      if (!values.empty()) saved.values[key] = std::move(values);
    }
    for (const auto& [name, was] : existed) {
      ss::fuzz::Check(store.Exists(name) == was,
                      "container \"" + name + "\" exists before its file is read, not after");
    }
    // What this run writes replaces whatever the bundle had under these keys.
    for (const char* key : {"fuzz-ack", "fuzz-box?tag=ack", "fuzz-picture"}) saved.values.erase(key);
    if (store.SaveInt("fuzz-ack", ackValue)) saved.values["fuzz-ack"]["int32"] = std::to_string(ackValue);
    if (store.SaveString("fuzz-box?tag=ack", ackText)) saved.values["fuzz-box?tag=ack"]["text"] = ackText;
    if (store.SaveImage("fuzz-picture", picture)) {
      saved.values["fuzz-picture"]["image"] = "3x2:" + std::string(picture.pixels().begin(), picture.pixels().end());
    }
    std::error_code ec;
    fs::copy(dataDir, copyDir, fs::copy_options::recursive, ec);
    copied = !ec;
  }
  CheckSame(dataDir, dataDir, saved, "after a clean close");
  if (copied) CheckSame(copyDir, dataDir, saved, "in a copy taken before the close");
  return 0;
}
