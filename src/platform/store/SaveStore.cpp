/*
 * Stores typed values under text keys: Parse sorts a key into a plain key, a tag in a container or
 * a path to a file of its own. Plain keys and containers are held in memory as whole JSON
 * documents, and a save changes the document first, persists it and rolls the memory back when
 * that fails. Persisting normally means appending the whole document to the journal; Compact later
 * writes the changed documents to their files and empties the journal. Opening takes the
 * directory's lock, lists the files and then replays the journal over them. Pictures under plain
 * keys and all path keys bypass the journal and are written directly.
 */
#include "platform/store/SaveStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/files/DataDirLock.h"
#include "platform/files/FileError.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"
#include "platform/store/MeshCodec.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace ss {
namespace {

// Stands in the keys file and in each container file. Journal records and path files go without
// it; ReplayDocument adds it before it checks a record.
constexpr int kFormat = 1;
// Measured on the escaped name, where one byte can take three characters: a container name of 67
// non-ASCII bytes becomes 201 characters and is refused. The ".json" and ".bak" endings come on
// top.
constexpr std::size_t kMaxFileNameLength = 200;
constexpr const char* kWhat = "save store: ";
constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// File names for container and image names: letters, digits, '_' and '-' stay, anything
// else (including '.', so no name can look like our .bak/.tmp-/.damaged- files) is %XX.
std::string EscapeName(std::string_view name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  // The unsigned type matters: a negative char would be out of range for isalnum and give a
  // negative index into `hex`. As an example, '.' is 0x2E, so "a.b" becomes "a%2Eb".
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Reverses EscapeName for names found on disk. Only the upper-case hex that EscapeName writes is
// accepted; anything else after a '%' gives nullopt, and the caller leaves the file alone.
std::optional<std::string> UnescapeName(std::string_view file) {
  std::string out;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '%') {
      out += file[i];
      continue;
    }
    // Both digits must be there: in "ab%2" the '%' is at index 2, and 2 + 2 reaches the size 4, so
    // the name is refused.
    if (i + 2 >= file.size()) return std::nullopt;
    auto hexValue = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = hexValue(file[i + 1]), lo = hexValue(file[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The length test comes first because the unsigned subtraction would wrap for a text shorter
  // than the suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Quote(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Strict dump: text that is not UTF-8 throws, and the caller turns that into an error.
std::string Dump(const json& doc) { return doc.dump(2) + "\n"; }

// Validates a document of typed cells under `member` ({"format":1, member: {...}}).
std::string CheckCellDocument(const json& doc, const char* member) {
  if (!doc.is_object()) return "not a JSON object";
  auto f = doc.find("format");
  // The type is tested before get, which would throw on a format that is not a number.
  if (f == doc.end() || !f->is_number_integer() || f->get<int>() != kFormat) return "missing or unknown format";
  auto m = doc.find(member);
  if (m == doc.end() || !m->is_object()) return std::string("no \"") + member + "\" object";
  for (auto& [name, cell] : m->items()) {
    if (!StoreValue::CellType(cell)) return "the value of \"" + name + "\" is not a typed cell";
  }
  return {};
}

json ParseBytes(const std::vector<std::uint8_t>& bytes) {
  return json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
}

bool IsPng(const std::vector<std::uint8_t>& b) { return b.size() >= 8 && std::memcmp(b.data(), kPngMagic, 8) == 0; }

// Type stored in a path file: PNG and mesh files by their magic, anything else a JSON cell.
std::optional<StoreType> FileType(const std::vector<std::uint8_t>& b, json* cell) {
  // The magic is tested before parsing, so binary files never reach the JSON parser. For them
  // `cell` stays untouched; it is filled only when a typed JSON cell was found.
  if (IsPng(b)) return StoreType::Image;
  if (MeshCodec::HasMagic(b.data(), b.size())) return StoreType::Mesh;
  json parsed = ParseBytes(b);
  auto type = StoreValue::CellType(parsed);
  if (type && cell) *cell = std::move(parsed);
  return type;
}

// Full validation of a path file's bytes, as the recovery reader wants it.
std::string CheckPathFile(const std::vector<std::uint8_t>& b) {
  // Pictures and meshes are decoded in full and the result thrown away. Only a failure reported
  // here makes the recovery reader turn to the backup; damage found later, while loading, would
  // come too late for that.
  if (IsPng(b)) {
    return Texture2D::DecodePNG(b.data(), b.size()) ? std::string() : std::string("undecodable PNG");
  }
  if (MeshCodec::HasMagic(b.data(), b.size())) {
    std::string why;
    return MeshCodec::Decode(b.data(), b.size(), &why) ? std::string() : why;
  }
  if (b.empty()) return "empty file";
  json parsed = ParseBytes(b);
  if (parsed.is_discarded()) return "not JSON";
  return StoreValue::CellType(parsed) ? std::string() : std::string("not a typed value");
}

// The stores open in this process, by their directory's lock: a second store on one
// directory would keep its own copy of the keys and write it back over the first's.
// Never destroyed: the default store closes during static destruction, after this set's
// own destructor would have run.
std::set<const DataDirLock*>& OpenStores() {
  static auto* open = new std::set<const DataDirLock*>();
  return *open;
}

}  // namespace

SaveStore::SaveStore(std::string dataDir) : dataDir_(std::move(dataDir)) {
  std::error_code ec;
  // Parse compares normalised absolute paths against this text, so it is normalised the same way
  // and loses its trailing slash, to which Parse then adds exactly one.
  dataDirAbs_ = fs::absolute(dataDir_, ec).lexically_normal().string();
  while (dataDirAbs_.size() > 1 && dataDirAbs_.back() == '/') dataDirAbs_.pop_back();
  storeDir_ = Files::Join(dataDir_, "store");
  keysPath_ = Files::Join(storeDir_, "keys.json");
  containersDir_ = Files::Join(storeDir_, "containers");
  imagesDir_ = Files::Join(storeDir_, "images");
  // The lock comes before anything is read or cleaned: the temporaries and the journal of
  // a live owner look exactly like a crash's leftovers.
  std::string error;
  lock_ = DataDirLock::Acquire(dataDir_, DataDirLock::Mode::Try, &error);
  // insert doubles as the test: it reports false when a store already holds this lock. That entry
  // belongs to the first store, so this one gives up its handle without erasing it.
  if (lock_ && !OpenStores().insert(lock_.get()).second) {
    lock_.reset();
    error = "the store of " + dataDir_ + " is already open in this process";
  }
  // The store folder has to be made first, as the other two lie inside it. The first failure stops
  // the chain and leaves its reason in `error`.
  if (lock_ && (!PrepareFolder(storeDir_, &error) || !PrepareFolder(containersDir_, &error) ||
                !PrepareFolder(imagesDir_, &error))) {
    // Erase before reset: afterwards `lock_.get()` would be null and the entry would stay,
    // blocking every later store on this directory.
    OpenStores().erase(lock_.get());
    lock_.reset();
  }
  if (!lock_) {
    refusal_ = error;
    Log::Error(std::string(kWhat) + error + "; this store reads and saves nothing");
    return;
  }
  // The journal comes last on purpose. Its records are newer than the files, and loading the files
  // after the replay would put older values back over them.
  DurableFile::RemoveTemporaries(storeDir_);
  LoadKeysFile();
  ListContainers();
  ListImages();
  OpenJournal();
}

SaveStore::~SaveStore() {
  if (!lock_) return;
  std::string error;
  // Without the journal each save has already gone to its file, so there is nothing to bring up to
  // date.
  if (useJournal_ && !Compact(&error)) {
    Log::Error(std::string(kWhat) + "cannot bring the store files up to date: " + error +
               " (the journal keeps the changes; the next start retries)");
  }
  // Done while the handle is still held; the lock itself is let go afterwards, with the members.
  OpenStores().erase(lock_.get());
}

bool SaveStore::PrepareFolder(const std::string& dir, std::string* error) {
  // Anything but a folder in a store folder's place (a stray file, what a disk check left)
  // is set aside like a damaged file, and the folder made again.
  struct stat st;
  // stat follows links, so a link to a folder passes as a folder and is left in place.
  if (::stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    std::string aside = DurableFile::SetAside(dir);
    Log::Error(std::string(kWhat) + dir + " is not a folder; " +
               (aside.empty() ? std::string("it could not be moved aside") : "set aside as " + aside) +
               ", and the folder made again");
  }
  int made = 0;
  if (Files::CreateDirectory(dir, &made)) return true;
  if (error) *error = FileError::Message("cannot make the store folder", dir, made);
  return false;
}

// Guard at the head of the single-key operations: true means the store has no lock, the refusal
// has been logged and the caller must stop.
bool SaveStore::Refused(std::string_view action, std::string_view key) const {
  if (lock_) return false;
  Log::Error(std::string(kWhat) + "cannot " + std::string(action) + " " + Quote(key) + ": " + refusal_);
  return true;
}

void SaveStore::OpenJournal() {
#ifndef __EMSCRIPTEN__
  // The browser's file system has no sync to save, and its persistence copies whole files,
  // so there the documents are written directly.
  std::vector<std::string> records;
  std::string error;
  if (!journal_.Open(Files::Join(storeDir_, "journal.bin"), records, &error)) {
    Log::Error(std::string(kWhat) + error + "; writing the store files directly instead");
    return;
  }
  // Has to be set before Compact is called, which returns at once while it is false.
  useJournal_ = true;
  if (records.empty()) return;
  Replay(records);
  // A failure here is only logged. Memory already holds the replayed values, the journal keeps its
  // records and the dirty marks remain, so the next Compact tries again.
  if (!Compact(&error)) Log::Error(std::string(kWhat) + "cannot bring the store files up to date: " + error);
#endif
}

void SaveStore::Replay(const std::vector<std::string>& records) {
  // Records are applied in the order they were written, so the last one for a document wins. Each
  // holds its document whole, which makes a repeat harmless: after a crash between writing the
  // files and emptying the journal, the replay ends in the same state.
  for (const auto& record : records) {
    json doc = json::parse(record, nullptr, false);
    std::string problem = "not JSON";
    if (doc.is_object() && doc.contains("batch")) {
      // One update of several documents: the record's checksum held, so all of them go.
      json& documents = doc["batch"];
      problem = documents.is_array() && !documents.empty() ? std::string() : "an empty or malformed batch";
      if (problem.empty()) {
        for (json& part : documents) {
          problem = ReplayDocument(part);
          if (!problem.empty()) break;
        }
      }
    } else {
      problem = ReplayDocument(doc);
    }
    if (problem.empty()) continue;
    // The record passed its checksum, so this is a bug rather than a torn write.
    Log::Error(std::string(kWhat) + "skipping a journal record that does not describe a store document (" + problem +
               ")");
  }
}

// Applies one document to memory and marks it for Compact. Returns empty text when it was applied,
// otherwise the reason, with memory left as it was. Moves the contents out of `doc`.
std::string SaveStore::ReplayDocument(json& doc) {
  std::string problem = "not JSON";
  if (doc.is_object() && doc.contains("keys")) {
    // Wrapped up as a file would be, so that a record passes the same check as the file Compact
    // will make of it. The contents are copied here because they are moved out only after the
    // check.
    json file{{"format", kFormat}, {"keys", doc["keys"]}};
    problem = CheckCellDocument(file, "keys");
    if (problem.empty()) {
      keys_ = std::move(doc["keys"]);
      keysDirty_ = true;
    }
  } else if (doc.is_object() && doc.contains("container") && doc["container"].is_string()) {
    std::string name = doc["container"].get<std::string>();
    // The presence of the member decides, not its value. The name also leaves `containers_`, where
    // ListContainers may have put it because the file is still on disk.
    if (doc.contains("deleted")) {
      containers_.erase(name);
      dirtyContainers_.erase(name);
      deletedContainers_.insert(name);
      return {};
    }
    json file{{"format", kFormat}, {"tags", doc.contains("tags") ? doc["tags"] : json()}};
    problem = CheckCellDocument(file, "tags");
    if (problem.empty()) {
      // Marked as loaded, so FindContainer does not read the older file over these tags.
      containers_[name] = Container{true, std::move(doc["tags"])};
      dirtyContainers_.insert(name);
      deletedContainers_.erase(name);
    }
  }
  return problem;
}

// Writes each document changed since the last call to its file, removes the files of deleted
// containers and then empties the journal. After a failure the records and the dirty marks all
// stay, and the next call starts over; writing a whole document again does no harm.
bool SaveStore::Compact(std::string* error) {
  if (!useJournal_) return true;
  if (journal_.empty() && !keysDirty_ && dirtyContainers_.empty() && deletedContainers_.empty()) return true;
  // Seam: each changed document is written with its own two syncs. The game changes a few
  // plain keys and one gallery entry per level, so that is a handful of files; should many
  // containers change between compactions, write all temporaries first and share one
  // directory sync.
  try {
    if (keysDirty_ && !DurableFile::Write(keysPath_, KeysFileText(), true, error)) return false;
    for (const auto& name : dirtyContainers_) {
      auto it = containers_.find(name);
      // A name with no container in memory has nothing to write. Names are marked dirty only once
      // their tags are loaded; an entry that is merely listed holds no tags, and writing it would
      // wipe its file.
      if (it == containers_.end()) continue;
      if (!DurableFile::Write(ContainerPath(name), ContainerFileText(name, it->second), true, error)) return false;
    }
  } catch (const std::exception& e) {
    if (error) *error = std::string("cannot encode: ") + e.what();
    return false;
  }
  // Remove takes the backup as well. A backup left behind would be restored by ListContainers at
  // the next start and bring the container back.
  for (const auto& name : deletedContainers_) DurableFile::Remove(ContainerPath(name));
  // Only now, with every document on disk, may the records go.
  if (!journal_.Reset(error)) return false;
  keysDirty_ = false;
  dirtyContainers_.clear();
  deletedContainers_.clear();
  return true;
}

namespace {
std::unique_ptr<SaveStore>& DefaultSlot() {
  static std::unique_ptr<SaveStore> slot;
  return slot;
}
}  // namespace

SaveStore& SaveStore::Default() {
  auto& slot = DefaultSlot();
  // A reference handed out earlier ends here when the data directory has changed, so callers
  // should ask for the store anew instead of keeping it.
  if (!slot || slot->dataDir() != Files::DataDir()) {
    // The old one closes first: it may be the same directory under another spelling.
    slot.reset();
    slot = std::make_unique<SaveStore>(Files::DataDir());
  }
  return *slot;
}

// Closing runs the destructor and with it Compact, so journalled changes reach their files.
// References from Default() are invalid afterwards.
void SaveStore::ResetDefault() { DefaultSlot().reset(); }

// --- opening ---------------------------------------------------------------------------

void SaveStore::LoadKeysFile() {
  // Set by the check on each attempt, the file first and its backup after it, so it ends up
  // holding the version that was accepted. With no good version `keys_` is left alone.
  json doc;
  auto bytes = DurableFile::ReadWithRecovery(
      keysPath_,
      [&](const std::vector<std::uint8_t>& b) {
        if (b.empty()) return std::string("empty file");
        doc = ParseBytes(b);
        if (doc.is_discarded()) return std::string("not JSON");
        return CheckCellDocument(doc, "keys");
      },
      kWhat);
  if (bytes) keys_ = std::move(doc["keys"]);
}

void SaveStore::ListContainers() {
  DurableFile::RemoveTemporaries(containersDir_);
  std::error_code ec;
  std::set<std::string> files, backups;
  // Errors go to `ec` instead of being thrown; the first one ends the listing, and what was found
  // up to then is kept.
  for (auto it = fs::directory_iterator(containersDir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (EndsWith(file, ".json")) {
      // 5 is the length of ".json" and 9 that of ".json.bak": "a%2Eb.json.bak" has 14 characters
      // and gives the stem "a%2Eb". The stems stay escaped until the backups have been matched
      // with their files.
      files.insert(file.substr(0, file.size() - 5));
    } else if (EndsWith(file, ".json.bak")) {
      backups.insert(file.substr(0, file.size() - 9));
    }
  }
  // A backup without its file: the crash window of a write without hard links.
  for (auto& stem : backups) {
    if (!files.count(stem) && DurableFile::RestoreBackup(Files::Join(containersDir_, stem + ".json"))) {
      Log::Warning(std::string(kWhat) + "container file " + stem + ".json was missing; restored its backup");
      files.insert(stem);
    }
  }
  containers_.reserve(files.size());
  for (auto& stem : files) {
    auto name = UnescapeName(stem);
    if (!name) {
      Log::Warning(std::string(kWhat) + "ignoring " + stem + ".json in " + containersDir_ + " (not a store file name)");
      continue;
    }
    // Only the name is entered. The contents are read by FindContainer on first use, so opening
    // the store stays quick with many containers.
    containers_.emplace(std::move(*name), Container{});
  }
}

void SaveStore::ListImages() {
  DurableFile::RemoveTemporaries(imagesDir_);
  std::error_code ec;
  for (auto it = fs::directory_iterator(imagesDir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string file = it->path().filename().string();
    // Backups end in ".png.bak" and are skipped here. The set holds names only; a picture is read
    // and checked when it is loaded.
    if (!EndsWith(file, ".png")) continue;
    if (auto name = UnescapeName(file.substr(0, file.size() - 4))) images_.insert(std::move(*name));
  }
}

// Returns the container with its tags in memory, or null when it is unknown or has no good version
// on disk. The pointer leads into `containers_` and ends when the entry is erased.
SaveStore::Container* SaveStore::FindContainer(const std::string& name) {
  auto it = containers_.find(name);
  if (it == containers_.end()) return nullptr;
  if (it->second.loaded) return &it->second;
  // First use this run: read and check the file.
  json doc;
  auto bytes = DurableFile::ReadWithRecovery(
      ContainerPath(name),
      [&](const std::vector<std::uint8_t>& b) {
        if (b.empty()) return std::string("empty file");
        doc = ParseBytes(b);
        if (doc.is_discarded()) return std::string("not JSON");
        std::string problem = CheckCellDocument(doc, "tags");
        // The name inside must match the one asked for, so a container file copied or renamed to
        // another name does not pass as that container.
        if (problem.empty() && (!doc.contains("container") || doc["container"] != name)) {
          problem = "it names another container";
        }
        return problem;
      },
      kWhat);
  if (!bytes) {
    // Dropping the entry makes the container absent for later calls, and a save to one of its tags
    // then starts a new one.
    containers_.erase(it);
    return nullptr;
  }
  it->second.tags = std::move(doc["tags"]);
  it->second.loaded = true;
  return &it->second;
}

// --- keys ------------------------------------------------------------------------------

SaveStore::Key SaveStore::Parse(std::string_view key) const {
  // `kind` is set only on success; each refusal returns early with `error` filled, and the callers
  // put that text into their log line.
  Key k;
  if (key.empty()) {
    k.error = "the key is empty";
    return k;
  }
  // File functions taking C strings would stop at the NUL, so two different keys could end up at
  // one file.
  if (key.find('\0') != key.npos) {
    k.error = "the key contains a NUL character";
    return k;
  }
  // The '/' test keeps longer names apart: with the data directory "data", the key "data/a.png" is
  // a path, while "database/a.png" has a 'b' at index 4 and is not.
  bool underDataDir = key.size() > dataDir_.size() && key.substr(0, dataDir_.size()) == dataDir_ &&
                      key[dataDir_.size()] == '/';
  if (key.front() == '/' || underDataDir) {
    std::error_code ec;
    // Dots are resolved before the comparison, so "/save/../other" is judged as "/other". The
    // prefix ends in a slash, and so "/save2/a" does not count as lying inside "/save".
    std::string norm = fs::absolute(fs::path(std::string(key)), ec).lexically_normal().string();
    const std::string prefix = dataDirAbs_ + "/";
    const std::string storePrefix = prefix + "store";
    if (ec || norm.size() <= prefix.size() || norm.compare(0, prefix.size(), prefix) != 0 || norm.back() == '/') {
      k.error = "the path is not a file inside the data directory " + dataDirAbs_ + " (rejected)";
      return k;
    }
    // Matches the folder itself or anything below it. A file beside it, such as "store.png", is
    // allowed.
    if (norm.compare(0, storePrefix.size(), storePrefix) == 0 &&
        (norm.size() == storePrefix.size() || norm[storePrefix.size()] == '/')) {
      k.error = "the path lies inside the store's own folder (rejected)";
      return k;
    }
    k.kind = KeyKind::Path;
    k.path = std::move(norm);
    return k;
  }
  // The first separator splits the key, so a tag may contain the separator again but a container
  // name cannot.
  auto sep = key.find(kTagSeparator);
  if (sep != key.npos) {
    k.name = std::string(key.substr(0, sep));
    k.tag = std::string(key.substr(sep + kTagSeparator.size()));
    if (k.name.empty() || k.tag.empty()) {
      k.error = "a tagged key needs a container name and a tag";
      return k;
    }
    if (EscapeName(k.name).size() > kMaxFileNameLength) {
      k.error = "the container name is too long";
      return k;
    }
    k.kind = KeyKind::Tagged;
    return k;
  }
  k.kind = KeyKind::Plain;
  k.name = std::string(key);
  return k;
}

std::string SaveStore::ContainerPath(const std::string& name) const {
  return Files::Join(containersDir_, EscapeName(name) + ".json");
}
std::string SaveStore::ImagePath(const std::string& name) const {
  return Files::Join(imagesDir_, EscapeName(name) + ".png");
}

std::string SaveStore::KeysFileText() const { return Dump(json{{"format", kFormat}, {"keys", keys_}}); }

std::string SaveStore::ContainerFileText(const std::string& name, const Container& c) const {
  return Dump(json{{"format", kFormat}, {"container", name}, {"tags", c.tags}});
}

// Makes one changed document durable by the cheapest way open: a journal record, a record after
// compaction, or its file. `record` and `fileDoc` carry the same contents, the second with the
// format number. When it returns false the caller has to put the old value back in memory.
bool SaveStore::Persist(const json& record, const std::string& filePath, const json& fileDoc, std::string* error) {
  try {
    if (useJournal_) {
      std::string payload = record.dump();
      if (!journal_.Fits(payload.size())) {
        // The journal is full, and Compact empties it. If that fails nothing may be written, since
        // the older records are still needed.
        if (!Compact(error)) return false;
      }
      if (journal_.Fits(payload.size())) return journal_.Append(payload, error);
      // Larger than the whole journal (a big mesh in a container): straight to its file.
    }
    // Older records cannot be replayed over this file: with a journal in use, the Compact above
    // has just emptied it.
    return DurableFile::Write(filePath, Dump(fileDoc), true, error);
  } catch (const std::exception& e) {
    if (error) *error = std::string("cannot encode: ") + e.what();
    return false;
  }
}

bool SaveStore::WriteKeysFile(std::string* error) {
  // The file is one document, so changing one key sends all of them. Callers change `keys_` first
  // and undo that when this returns false.
  if (!Persist(json{{"keys", keys_}}, keysPath_, json{{"format", kFormat}, {"keys", keys_}}, error)) return false;
  // Set even if Persist went straight to the file; the next Compact then writes the same contents
  // once more.
  if (useJournal_) keysDirty_ = true;
  return true;
}

bool SaveStore::WriteContainer(const std::string& name, const Container& c, std::string* error) {
  if (!Persist(json{{"container", name}, {"tags", c.tags}}, ContainerPath(name),
               json{{"format", kFormat}, {"container", name}, {"tags", c.tags}}, error)) {
    return false;
  }
  if (useJournal_) {
    dirtyContainers_.insert(name);
    // Needed when a deleted container is created again before compaction. Compact removes after it
    // writes, so a name left in both sets would lose its new file.
    deletedContainers_.erase(name);
  }
  return true;
}

// Covers the disk side only; the caller erases the entry in `containers_` after this has
// succeeded.
bool SaveStore::RemoveContainer(const std::string& name, std::string* error) {
  if (!useJournal_) {
    DurableFile::Remove(ContainerPath(name));
    return true;
  }
  // The record is 31 characters plus the name, so 64 leaves 33 to spare for characters that JSON
  // has to escape.
  if (!journal_.Fits(64 + name.size()) && !Compact(error)) return false;
  if (!journal_.Append(json{{"container", name}, {"deleted", true}}.dump(), error)) return false;
  dirtyContainers_.erase(name);
  deletedContainers_.insert(name);
  return true;
}

// --- saving ----------------------------------------------------------------------------

bool SaveStore::SaveCell(std::string_view key, StoreType type, json value, const std::vector<std::uint8_t>* raw) {
  // Common end of all the single saves. `raw` carries the encoded bytes of a mesh or picture and
  // is null for the other types, which come in `value`. Path keys store such bytes as they are,
  // while cells hold them as base64 text. The one exception is a picture under a plain key, which
  // gets a PNG file of its own.
  if (Refused("save", key)) return false;
  Key k = Parse(key);
  std::string error;
  auto failed = [&] {
    Log::Error(std::string(kWhat) + "cannot save " + Quote(key) + " as " + StoreValue::TypeName(type) + ": " + error);
    return false;
  };
  switch (k.kind) {
    case KeyKind::Invalid:
      error = k.error;
      return failed();

    case KeyKind::Path: {
      // A path key is a file outside the documents, so it needs neither the journal nor a rollback
      // in memory.
      bool ok;
      if (raw) {
        ok = DurableFile::Write(k.path, raw->data(), raw->size(), true, &error);
      } else {
        try {
          ok = DurableFile::Write(k.path, Dump(StoreValue::MakeCell(type, std::move(value))), true, &error);
        } catch (const std::exception& e) {
          ok = false;
          error = std::string("cannot encode: ") + e.what();
        }
      }
      if (!ok) return failed();
      Acknowledge({std::string(key)});
      return true;
    }

    case KeyKind::Plain: {
      if (type == StoreType::Image) {
        // The picture is on disk before an older value of the same name is dropped, so a failed
        // write leaves that value in place. The keys file is written again only if there was such
        // a value.
        if (!DurableFile::Write(ImagePath(k.name), raw->data(), raw->size(), true, &error)) return failed();
        images_.insert(k.name);
        // One value per key: a value of another type under the same name goes.
        if (keys_.erase(k.name) && !WriteKeysFile(&error)) return failed();
        Acknowledge({std::string(key)});
        return true;
      }
      json cell = raw ? StoreValue::MakeCell(type, StoreValue::Base64Encode(raw->data(), raw->size()))
                      : StoreValue::MakeCell(type, std::move(value));
      auto it = keys_.find(k.name);
      // Empty means the key is new, and then undoing the save erases it instead of putting a value
      // back.
      std::optional<json> previous;
      if (it != keys_.end()) previous = *it;
      keys_[k.name] = std::move(cell);
      if (!WriteKeysFile(&error)) {
        if (previous) {
          keys_[k.name] = std::move(*previous);
        } else {
          keys_.erase(k.name);
        }
        return failed();
      }
      // Only after the new value has been persisted; a failure above returns early and leaves the
      // picture as it was.
      if (images_.erase(k.name)) DurableFile::Remove(ImagePath(k.name));
      Acknowledge({std::string(key)});
      return true;
    }

    case KeyKind::Tagged: {
      // Reads the container's file if this is its first use. The whole document is written back
      // below, so the other tags must be in memory or they would be lost.
      Container* c = FindContainer(k.name);
      bool created = false;
      if (!c) {
        c = &containers_.emplace(k.name, Container{}).first->second;
        // There is no file to read. Left unset, the next FindContainer would look for one, find
        // nothing and drop the new entry.
        c->loaded = true;
        created = true;
      }
      json cell = raw ? StoreValue::MakeCell(type, StoreValue::Base64Encode(raw->data(), raw->size()))
                      : StoreValue::MakeCell(type, std::move(value));
      std::optional<json> previous;
      if (auto it = c->tags.find(k.tag); it != c->tags.end()) previous = *it;
      c->tags[k.tag] = std::move(cell);
      if (!WriteContainer(k.name, *c, &error)) {
        // A container made for this save goes again completely, so a failed save does not leave an
        // empty one behind.
        if (created) {
          containers_.erase(k.name);
        } else if (previous) {
          c->tags[k.tag] = std::move(*previous);
        } else {
          c->tags.erase(k.tag);
        }
        return failed();
      }
      Acknowledge({std::string(key)});
      return true;
    }
  }
  return false;
}

bool SaveStore::SaveInt(std::string_view key, std::int32_t value) { return SaveCell(key, StoreType::Int32, value, nullptr); }

bool SaveStore::SaveDouble(std::string_view key, double value) {
  // JSON has no form for infinity or NaN; the library would write null, which could not be read
  // back as a number.
  if (!std::isfinite(value)) {
    Log::Error(std::string(kWhat) + "cannot save " + Quote(key) + " as double: the value is not a finite number");
    return false;
  }
  return SaveCell(key, StoreType::Double, value, nullptr);
}

bool SaveStore::SaveBool(std::string_view key, bool value) { return SaveCell(key, StoreType::Bool, value, nullptr); }

bool SaveStore::SaveString(std::string_view key, std::string_view value) {
  return SaveCell(key, StoreType::Text, std::string(value), nullptr);
}

bool SaveStore::SaveDateTime(std::string_view key, DateTime value) {
  return SaveCell(key, StoreType::DateTime, value.ToIso(), nullptr);
}

bool SaveStore::SaveIntList(std::string_view key, const std::vector<std::int32_t>& value) {
  return SaveCell(key, StoreType::IntList, value, nullptr);
}

bool SaveStore::SaveColor(std::string_view key, Color value) {
  // Same reason as in SaveDouble, for each channel. The order r, g, b, a is the one LoadColor
  // reads by index.
  if (!std::isfinite(value.r) || !std::isfinite(value.g) || !std::isfinite(value.b) || !std::isfinite(value.a)) {
    Log::Error(std::string(kWhat) + "cannot save " + Quote(key) + " as color: a channel is not a finite number");
    return false;
  }
  return SaveCell(key, StoreType::Color, json::array({value.r, value.g, value.b, value.a}), nullptr);
}

bool SaveStore::SaveMesh(std::string_view key, const Mesh& mesh) {
  auto bytes = MeshCodec::Encode(mesh);
  // `bytes` only has to outlive the call: SaveCell writes or encodes it before returning and keeps
  // no pointer.
  return SaveCell(key, StoreType::Mesh, nullptr, &bytes);
}

bool SaveStore::SaveImage(std::string_view key, const Texture2D& image) {
  auto bytes = image.EncodePNG();
  if (bytes.empty()) {
    Log::Error(std::string(kWhat) + "cannot save " + Quote(key) + " as image: PNG encoding failed");
    return false;
  }
  return SaveCell(key, StoreType::Image, nullptr, &bytes);
}

// --- batches ---------------------------------------------------------------------------

StoreBatch& StoreBatch::Put(std::string_view key, StoreType type, json value) {
  // One entry per key: a second value takes the place of the first and keeps its position, so Save
  // never meets the same key twice.
  for (Entry& e : entries_) {
    if (e.key == key) {
      e.type = type;
      e.value = std::move(value);
      return *this;
    }
  }
  entries_.push_back(Entry{std::string(key), type, std::move(value)});
  return *this;
}

StoreBatch& StoreBatch::SaveInt(std::string_view key, std::int32_t value) { return Put(key, StoreType::Int32, value); }

StoreBatch& StoreBatch::SaveDouble(std::string_view key, double value) {
  // Only the first problem is kept, and it makes Save refuse the whole batch, even if the key is
  // given a finite value later. The entry is still added, so Keys() and the error line name it.
  if (!std::isfinite(value) && refused_.empty()) refused_ = Quote(key) + ": the value is not a finite number";
  return Put(key, StoreType::Double, value);
}

StoreBatch& StoreBatch::SaveBool(std::string_view key, bool value) { return Put(key, StoreType::Bool, value); }

StoreBatch& StoreBatch::SaveString(std::string_view key, std::string_view value) {
  return Put(key, StoreType::Text, std::string(value));
}

StoreBatch& StoreBatch::SaveIntList(std::string_view key, const std::vector<std::int32_t>& value) {
  return Put(key, StoreType::IntList, value);
}

StoreBatch& StoreBatch::Add(const StoreBatch& other) {
  // For a key in both batches the value from `other` wins. A refusal carries over too, but does
  // not replace one already here.
  for (const Entry& e : other.entries_) Put(e.key, e.type, e.value);
  if (refused_.empty()) refused_ = other.refused_;
  return *this;
}

bool StoreBatch::Contains(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
}

std::vector<std::string> StoreBatch::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const Entry& e : entries_) keys.push_back(e.key);
  return keys;
}

// Saves all the entries as one step: checks them, changes the documents in memory, then writes a
// single journal record. A failure puts memory back as it was. An empty batch succeeds at once,
// without asking for the lock or calling the hook.
bool SaveStore::Save(const StoreBatch& batch) {
  if (batch.empty()) return true;
  std::string names;
  for (const auto& e : batch.entries_) names += (names.empty() ? "" : ", ") + Quote(e.key);
  std::string error;
  auto failed = [&] {
    Log::Error(std::string(kWhat) + "cannot save " + names + " together: " + error + "; none of them changed");
    return false;
  };
  if (!lock_) {
    error = refusal_;
    return failed();
  }
  if (!batch.refused_.empty()) {
    error = batch.refused_;
    return failed();
  }
  // Every key is checked before anything changes.
  std::vector<Key> parsed;
  parsed.reserve(batch.entries_.size());
  for (const auto& e : batch.entries_) {
    Key k = Parse(e.key);
    if (k.kind == KeyKind::Invalid) error = Quote(e.key) + ": " + k.error;
    if (k.kind == KeyKind::Path) error = Quote(e.key) + ": a path key is a file of its own and cannot join a batch";
    if (!error.empty()) return failed();
    parsed.push_back(std::move(k));
  }

  // The documents as they were, to go back to when the write fails.
  const json keysBefore = keys_;
  bool plainChanged = false;
  struct Before {
    std::string name;
    std::optional<Container> container;  // nullopt: it did not exist
  };
  std::vector<Before> before;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const Key& k = parsed[i];
    const StoreBatch::Entry& e = batch.entries_[i];
    json cell = StoreValue::MakeCell(e.type, e.value);
    if (k.kind == KeyKind::Plain) {
      keys_[k.name] = std::move(cell);
      plainChanged = true;
      continue;
    }
    Container* c = FindContainer(k.name);
    // Taken on first meeting the container and before its tag changes. With two tags of one
    // container, a second copy would already contain the first change and undo could not get back
    // to the start.
    if (std::none_of(before.begin(), before.end(), [&](const Before& b) { return b.name == k.name; })) {
      before.push_back(Before{k.name, c ? std::optional<Container>(*c) : std::nullopt});
    }
    if (!c) {
      c = &containers_.emplace(k.name, Container{}).first->second;
      c->loaded = true;
    }
    c->tags[k.tag] = std::move(cell);
  }
  auto undo = [&] {
    keys_ = keysBefore;
    for (Before& b : before) {
      // A container that did not exist before is erased, so no empty one is left over.
      if (b.container) {
        containers_[b.name] = std::move(*b.container);
      } else {
        containers_.erase(b.name);
      }
    }
  };

  // One record holding each changed document whole, as a lone update would journal it.
  json documents = json::array();
  // Documents are counted, not keys: two plain keys and one tag make two documents, the keys and
  // one container.
  if (plainChanged) documents.push_back(json{{"keys", keys_}});
  for (const Before& b : before) documents.push_back(json{{"container", b.name}, {"tags", containers_[b.name].tags}});
  bool written = false;
  try {
    if (useJournal_) {
      // A single document goes without the "batch" wrapper, in the form Replay knows from lone
      // saves. Several share one record and so one checksum, and after a crash they are replayed
      // together or not at all.
      std::string payload = documents.size() == 1 ? documents[0].dump() : json{{"batch", documents}}.dump();
      if (!journal_.Fits(payload.size()) && !Compact(&error)) {
        undo();
        return failed();
      }
      // Asked again because Compact may have made room. If it still does not fit, the record is
      // larger than the empty journal and the files are written instead.
      if (journal_.Fits(payload.size())) {
        if (!journal_.Append(payload, &error)) {
          undo();
          return failed();
        }
        written = true;
      }
    }
    if (!written) {
      // No journal, or a record larger than it: the documents one by one (see Save).
      if (plainChanged && !DurableFile::Write(keysPath_, KeysFileText(), true, &error)) {
        undo();
        return failed();
      }
      for (const Before& b : before) {
        if (!DurableFile::Write(ContainerPath(b.name), ContainerFileText(b.name, containers_[b.name]), true, &error)) {
          undo();
          return failed();
        }
      }
    }
  } catch (const std::exception& e) {
    undo();
    error = std::string("cannot encode: ") + e.what();
    return failed();
  }
  // Only journalled changes wait for Compact. After direct writes the files are up to date, and
  // the Compact before them has cleared the older marks.
  if (written) {
    keysDirty_ = keysDirty_ || plainChanged;
    for (const Before& b : before) {
      dirtyContainers_.insert(b.name);
      deletedContainers_.erase(b.name);
    }
  }
  // One value per key: a picture saved under one of the plain names goes.
  for (const Key& k : parsed) {
    // Left until the write has succeeded, since a removed picture could not be brought back by
    // undo.
    if (k.kind == KeyKind::Plain && images_.erase(k.name)) DurableFile::Remove(ImagePath(k.name));
  }
  Acknowledge(batch.Keys());
  return true;
}

namespace {
SaveStore::AckHook& AckSlot() {
  static SaveStore::AckHook hook;
  return hook;
}
}  // namespace

// Installs the one hook that is told the keys of each successful save or delete; a second call
// replaces the first hook.
Registration SaveStore::SetAckHook(AckHook hook) {
  static RegistrationToken token;
  static int current = 0;
  AckSlot() = std::move(hook);
  // Numbers the hooks: the first gets 1, the next 2. Ending the first handle then compares 1 with
  // 2 and does nothing, while ending the second clears the slot.
  const int id = ++current;
  // A later hook replaces this one; ending this handle then leaves the later one alone.
  return token.Issue([id] {
    if (id == current) AckSlot() = nullptr;
  });
}

void SaveStore::Acknowledge(const std::vector<std::string>& keys) {
  // Runs on the caller's stack through a reference to the slot, so a hook must not replace or end
  // itself while it is running.
  if (const AckHook& hook = AckSlot()) hook(keys);
}

// --- loading ---------------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> SaveStore::ReadPathFile(const Key& k, StoreType type, std::string_view key) {
  (void)type;
  // The archive's folders sit among its files: a key naming one is the caller's mistake,
  // not a damaged file, so it is reported and left in place.
  if (Files::DirectoryExists(k.path)) {
    Log::Error(std::string(kWhat) + "cannot load " + Quote(key) + ": " + k.path + " is a folder, not a file");
    return std::nullopt;
  }
  bool damaged = false;
  auto bytes = DurableFile::ReadWithRecovery(k.path, CheckPathFile, kWhat, &damaged);
  // A damaged file has had its line, naming it and saying nothing was left to use.
  if (!bytes && !damaged) Log::Error(std::string(kWhat) + "cannot load " + Quote(key) + ": the file does not exist");
  return bytes;
}

std::optional<json> SaveStore::LoadCell(std::string_view key, StoreType type) {
  if (Refused("load", key)) return std::nullopt;
  Key k = Parse(key);
  auto fail = [&](const std::string& why) -> std::optional<json> {
    Log::Error(std::string(kWhat) + "cannot load " + Quote(key) + " as " + StoreValue::TypeName(type) + ": " + why);
    return std::nullopt;
  };
  auto wrongType = [&](StoreType stored) {
    return fail(std::string("it holds a value of type ") + StoreValue::TypeName(stored));
  };
  // Points into `keys_` or a container's tags, so the value is copied out at the end. A path
  // file's cell is local and can be moved out instead.
  const json* cell = nullptr;
  json fileCell;
  switch (k.kind) {
    case KeyKind::Invalid: return fail(k.error);
    case KeyKind::Path: {
      auto bytes = ReadPathFile(k, type, key);
      if (!bytes) return std::nullopt;
      // Asks for JSON types only: LoadRaw deals with pictures and meshes under path keys itself
      // and does not come here for them.
      auto stored = FileType(*bytes, &fileCell);
      if (!stored) return fail("the file holds no value");
      if (*stored != type) return wrongType(*stored);
      return std::move(fileCell["value"]);
    }
    case KeyKind::Plain: {
      auto it = keys_.find(k.name);
      if (it == keys_.end()) {
        // The key is missing either way; these two tests only make the log line say what the name
        // stands for.
        if (images_.count(k.name)) return wrongType(StoreType::Image);
        if (Container* c = FindContainer(k.name); c && !c->tags.empty()) {
          return fail("it is a container; load one of its tags");
        }
        return fail("the key does not exist");
      }
      cell = &*it;
      break;
    }
    case KeyKind::Tagged: {
      Container* c = FindContainer(k.name);
      if (!c) return fail("the container does not exist");
      auto it = c->tags.find(k.tag);
      if (it == c->tags.end()) return fail("the container has no such tag");
      cell = &*it;
      break;
    }
  }
  auto stored = StoreValue::CellType(*cell);
  // `stored` has a value here, because cells enter memory only through MakeCell or after
  // CheckCellDocument has passed them.
  if (stored != type) return wrongType(*stored);
  return (*cell)["value"];
}

// Gives the encoded bytes of a mesh or picture from wherever the key keeps them: the path file
// itself, the PNG file of a plain key, or base64 text in a cell.
std::optional<std::vector<std::uint8_t>> SaveStore::LoadRaw(std::string_view key, StoreType type) {
  if (Refused("load", key)) return std::nullopt;
  Key k = Parse(key);
  auto fail = [&](const std::string& why) -> std::optional<std::vector<std::uint8_t>> {
    Log::Error(std::string(kWhat) + "cannot load " + Quote(key) + " as " + StoreValue::TypeName(type) + ": " + why);
    return std::nullopt;
  };
  if (k.kind == KeyKind::Path) {
    auto bytes = ReadPathFile(k, type, key);
    if (!bytes) return std::nullopt;
    auto stored = FileType(*bytes, nullptr);
    // Reading `*stored` is fine even on a mismatch: CheckPathFile has passed the bytes, so they
    // have some type.
    if (stored != type) return fail(std::string("it holds a value of type ") + StoreValue::TypeName(*stored));
    return bytes;
  }
  if (k.kind == KeyKind::Plain && type == StoreType::Image && images_.count(k.name)) {
    auto bytes = DurableFile::ReadWithRecovery(ImagePath(k.name), CheckPathFile, kWhat);
    if (!bytes) {
      // Forgetting the name makes Exists answer false from now on instead of promising a picture
      // that cannot be loaded.
      images_.erase(k.name);
      return fail("the picture file is damaged or gone");
    }
    return bytes;
  }
  // LoadCell logs its own failure, so an empty result is passed on without a second line.
  auto value = LoadCell(key, type);
  if (!value) return std::nullopt;
  auto bytes = StoreValue::Base64Decode(value->get_ref<const std::string&>());
  if (!bytes) return fail("the stored bytes are not valid base64");
  return bytes;
}

std::optional<std::int32_t> SaveStore::LoadInt(std::string_view key) {
  auto v = LoadCell(key, StoreType::Int32);
  // LoadCell has already logged the reason. This holds for the other typed loads below as well,
  // where the type check also guarantees that the conversion fits.
  if (!v) return std::nullopt;
  return v->get<std::int32_t>();
}

std::optional<double> SaveStore::LoadDouble(std::string_view key) {
  auto v = LoadCell(key, StoreType::Double);
  if (!v) return std::nullopt;
  return v->get<double>();
}

std::optional<bool> SaveStore::LoadBool(std::string_view key) {
  auto v = LoadCell(key, StoreType::Bool);
  if (!v) return std::nullopt;
  return v->get<bool>();
}

std::optional<std::string> SaveStore::LoadString(std::string_view key) {
  auto v = LoadCell(key, StoreType::Text);
  if (!v) return std::nullopt;
  return v->get<std::string>();
}

std::optional<DateTime> SaveStore::LoadDateTime(std::string_view key) {
  auto v = LoadCell(key, StoreType::DateTime);
  if (!v) return std::nullopt;
  return DateTime::ParseIso(v->get_ref<const std::string&>());
}

std::optional<std::vector<std::int32_t>> SaveStore::LoadIntList(std::string_view key) {
  auto v = LoadCell(key, StoreType::IntList);
  if (!v) return std::nullopt;
  return v->get<std::vector<std::int32_t>>();
}

std::optional<Color> SaveStore::LoadColor(std::string_view key) {
  auto v = LoadCell(key, StoreType::Color);
  if (!v) return std::nullopt;
  auto& a = *v;
  return Color(a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>());
}

MeshPtr SaveStore::LoadMesh(std::string_view key) {
  auto bytes = LoadRaw(key, StoreType::Mesh);
  if (!bytes) return nullptr;
  std::string why;
  // For a path key this repeats the decoding done by CheckPathFile; for a mesh kept as base64 in a
  // cell it is the first real check of the bytes.
  auto mesh = MeshCodec::Decode(bytes->data(), bytes->size(), &why);
  if (!mesh) Log::Error(std::string(kWhat) + "cannot load " + Quote(key) + " as mesh: " + why);
  return mesh;
}

TexturePtr SaveStore::LoadImage(std::string_view key) {
  auto bytes = LoadRaw(key, StoreType::Image);
  if (!bytes) return nullptr;
  auto image = Texture2D::DecodePNG(bytes->data(), bytes->size());
  // Reached mainly by pictures stored in a container's cell, whose bytes were not decoded when the
  // container was read.
  if (!image) {
    Log::Error(std::string(kWhat) + "cannot load " + Quote(key) + " as image: not a readable PNG");
    return nullptr;
  }
  return std::make_shared<Texture2D>(std::move(*image));
}

// --- exists and delete -----------------------------------------------------------------

bool SaveStore::Exists(std::string_view key) {
  if (Refused("test", key)) return false;
  Key k = Parse(key);
  switch (k.kind) {
    case KeyKind::Invalid:
      Log::Error(std::string(kWhat) + "cannot test " + Quote(key) + ": " + k.error);
      return false;
    // Looks only for the file and does not check its contents, so a later load may still fail on a
    // damaged one.
    case KeyKind::Path: return Files::FileExists(k.path);
    case KeyKind::Plain: {
      if (keys_.contains(k.name) || images_.count(k.name)) return true;
      // Read the container's file if this is its first use: one damaged beyond its backup
      // is dropped, and one without tags does not exist either.
      Container* c = FindContainer(k.name);
      return c && !c->tags.empty();
    }
    case KeyKind::Tagged: {
      Container* c = FindContainer(k.name);
      return c && c->tags.contains(k.tag);
    }
  }
  return false;
}

// True only when something was removed; a key that does not exist gives false without a log line.
// The hook hears of a removal only after it has been persisted.
bool SaveStore::Delete(std::string_view key) {
  if (Refused("delete", key)) return false;
  Key k = Parse(key);
  std::string error;
  switch (k.kind) {
    case KeyKind::Invalid:
      Log::Error(std::string(kWhat) + "cannot delete " + Quote(key) + ": " + k.error);
      return false;
    case KeyKind::Path:
      if (!Files::FileExists(k.path)) return false;
      if (!DurableFile::Remove(k.path)) return false;
      Acknowledge({std::string(key)});
      return true;
    // A plain name can stand for a value, a picture and a container at once, and all three go. The
    // container is found by name alone, without reading its file.
    case KeyKind::Plain: {
      bool removed = false;
      if (auto it = keys_.find(k.name); it != keys_.end()) {
        json previous = *it;
        keys_.erase(it);
        if (!WriteKeysFile(&error)) {
          // The value returns to memory when the change could not be persisted, so memory and disk
          // keep agreeing.
          keys_[k.name] = std::move(previous);
          Log::Error(std::string(kWhat) + "cannot delete " + Quote(key) + ": " + error);
          return false;
        }
        removed = true;
      }
      // Remove stands on the left of the `||` so that it runs even when a value has already been
      // removed.
      if (images_.erase(k.name)) removed = DurableFile::Remove(ImagePath(k.name)) || removed;
      if (containers_.count(k.name)) {
        if (!RemoveContainer(k.name, &error)) {
          Log::Error(std::string(kWhat) + "cannot delete " + Quote(key) + ": " + error);
          return removed;
        }
        containers_.erase(k.name);
        removed = true;
      }
      if (removed) Acknowledge({std::string(key)});
      return removed;
    }
    case KeyKind::Tagged: {
      Container* c = FindContainer(k.name);
      if (!c) return false;
      auto it = c->tags.find(k.tag);
      if (it == c->tags.end()) return false;
      json previous = *it;
      c->tags.erase(it);
      // A container exists while it holds a tag: the last one takes the file with it.
      if (c->tags.empty()) {
        if (!RemoveContainer(k.name, &error)) {
          // RemoveContainer leaves `containers_` alone, so `c` is still valid here and the last
          // tag can be put back.
          c->tags[k.tag] = std::move(previous);
          Log::Error(std::string(kWhat) + "cannot delete " + Quote(key) + ": " + error);
          return false;
        }
        containers_.erase(k.name);
        Acknowledge({std::string(key)});
        return true;
      }
      if (!WriteContainer(k.name, *c, &error)) {
        c->tags[k.tag] = std::move(previous);
        Log::Error(std::string(kWhat) + "cannot delete " + Quote(key) + ": " + error);
        return false;
      }
      Acknowledge({std::string(key)});
      return true;
    }
  }
  return false;
}

}  // namespace ss
