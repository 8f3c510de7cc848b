#pragma once
// The save store: everything the game remembers between launches, as typed values under
// keys. A key is
//   - a plain name ("level"),
//   - a container name, "?tag=", a tag ("galleryData_3?tag=coneID"): the container holds
//     its tagged values side by side,
//   - or an absolute path inside the data directory: the value is the file at that path
//     (the creation archive).
//
// On disk (all under <data dir>/store/ except path keys; details in docs/saves.md):
//   keys.json                 every plain key, readable JSON of typed cells
//   containers/<name>.json    one file per container, so updating one gallery entry costs
//                             the same with 0 or 999 entries present
//   images/<name>.png         images saved under plain keys
//   journal.bin               updates of keys.json and the containers not yet folded in
// An update of a plain or tagged key is acknowledged once its record is synced in the
// journal (StoreJournal); the files are rewritten from memory when the journal fills, when
// the store closes and when it opens after a crash, each through DurableFile (temporary,
// sync, rename, directory sync, previous version kept as .bak). Images and path keys are
// written through DurableFile directly. A damaged file is logged, set aside with a
// timestamped name and replaced by its last good version.
//
// One SaveStore per data directory at a time: it holds the directory's lock (DataDirLock)
// from before it reads or cleans anything until it closes. A store that cannot have it
// (another process owns the directory, or another store in this one) logs why and reads
// and saves nothing. Failures never throw: loads return nullopt / nullptr and saves return
// false, each with an error log line naming the key. Used from the main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Registration.h"
#include "platform/files/DataDirLock.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/store/DateTime.h"
#include "platform/store/StoreJournal.h"
#include "platform/store/StoreValue.h"

namespace ss {

// Several plain or tagged keys to be saved as one update (SaveStore::Save): the store
// writes every document they change in one journal record, so a crash keeps all of them
// or none. Meant for values that are only right together: the gems a cone costs and the
// cone, a level's payout and the next level. Images, meshes and path keys are files of
// their own and cannot join.
class StoreBatch {
 public:
  StoreBatch& SaveInt(std::string_view key, std::int32_t value);
  StoreBatch& SaveDouble(std::string_view key, double value);
  StoreBatch& SaveBool(std::string_view key, bool value);
  StoreBatch& SaveString(std::string_view key, std::string_view value);
  StoreBatch& SaveIntList(std::string_view key, const std::vector<std::int32_t>& value);
  // The other batch's values after this one's (a later value of a key wins).
  StoreBatch& Add(const StoreBatch& other);

  bool empty() const { return entries_.empty(); }
  bool Contains(std::string_view key) const;
  // The keys in the order given, each once.
  std::vector<std::string> Keys() const;

 private:
  friend class SaveStore;
  struct Entry {
    std::string key;
    StoreType type;
    nlohmann::json value;
  };
  StoreBatch& Put(std::string_view key, StoreType type, nlohmann::json value);
  std::vector<Entry> entries_;
  std::string refused_;  // the first value that cannot be stored, with its key
};

class SaveStore {
 public:
  // Opens (and if needed creates) the store of `dataDir`: takes the directory's lock, then
  // reads keys.json, lists the containers (their contents are read on first use), clears
  // temporaries of a crash.
  explicit SaveStore(std::string dataDir);
  // Brings the store files up to date with the journal.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The store of Files::DataDir(), opened on first use and reopened if the data directory
  // changed since (references from before such a change must not be kept).
  static SaveStore& Default();
  // Drops the default instance (the next Default() reopens from disk).
  static void ResetDefault();

  static constexpr std::string_view kTagSeparator = "?tag=";

  bool SaveInt(std::string_view key, std::int32_t value);
  bool SaveDouble(std::string_view key, double value);
  bool SaveBool(std::string_view key, bool value);
  bool SaveString(std::string_view key, std::string_view value);
  bool SaveDateTime(std::string_view key, DateTime value);
  bool SaveIntList(std::string_view key, const std::vector<std::int32_t>& value);
  bool SaveColor(std::string_view key, Color value);
  bool SaveMesh(std::string_view key, const Mesh& mesh);
  // PNG. Under a plain key or a path the value is a real .png file.
  bool SaveImage(std::string_view key, const Texture2D& image);

  std::optional<std::int32_t> LoadInt(std::string_view key);
  std::optional<double> LoadDouble(std::string_view key);
  std::optional<bool> LoadBool(std::string_view key);
  std::optional<std::string> LoadString(std::string_view key);
  std::optional<DateTime> LoadDateTime(std::string_view key);
  std::optional<std::vector<std::int32_t>> LoadIntList(std::string_view key);
  std::optional<Color> LoadColor(std::string_view key);
  MeshPtr LoadMesh(std::string_view key);
  TexturePtr LoadImage(std::string_view key);

  // Saves every value of the batch as one update: after a crash either all of them are
  // there or none. False (with an error line naming the keys, and nothing changed) when a
  // key cannot join a batch, a value cannot be stored or the write fails. Without the
  // journal (the browser, or a journal that cannot be opened) the changed documents are
  // written one after another: still whole together when the keys are all plain (one
  // file) or, in the browser, since its copy to IndexedDB is taken between frames.
  bool Save(const StoreBatch& batch);

  // Called after every update the store has made durable (its journal record synced, or
  // its file written and synced), with the keys it changed. One hook at a time: a later
  // one replaces it; the handle's end removes it. For a side channel that tells an outside
  // observer which writes must survive a crash (--ack-fd), and for tests that stop a
  // process between two writes.
  using AckHook = std::function<void(const std::vector<std::string>& keys)>;
  static Registration SetAckHook(AckHook hook);

  // A container name without a tag tests the container; a tagged key tests that tag.
  bool Exists(std::string_view key);
  // A container name deletes the whole container. False when there was nothing to delete.
  bool Delete(std::string_view key);

  const std::string& dataDir() const { return dataDir_; }
  // False when the directory's lock went to someone else (every call then fails).
  bool isOpen() const { return lock_ != nullptr; }
  const std::string& storeDir() const { return storeDir_; }
  std::size_t containerCount() const { return containers_.size(); }

 private:
  enum class KeyKind { Plain, Tagged, Path, Invalid };
  struct Key {
    KeyKind kind = KeyKind::Invalid;
    std::string name;  // plain name or container name
    std::string tag;
    std::string path;  // path keys: normalised absolute path
    std::string error;
  };
  struct Container {
    bool loaded = false;
    nlohmann::json tags = nlohmann::json::object();
  };

  // Makes sure `dir` is a folder, setting aside whatever else is in its place.
  bool PrepareFolder(const std::string& dir, std::string* error);
  // True (with an error line naming the key) when this store did not get the lock.
  bool Refused(std::string_view action, std::string_view key) const;
  Key Parse(std::string_view key) const;
  bool SaveCell(std::string_view key, StoreType type, nlohmann::json value, const std::vector<std::uint8_t>* raw);
  std::optional<nlohmann::json> LoadCell(std::string_view key, StoreType type);
  // Raw bytes for mesh and image values (file content, or decoded base64 of a cell).
  std::optional<std::vector<std::uint8_t>> LoadRaw(std::string_view key, StoreType type);
  std::optional<std::vector<std::uint8_t>> ReadPathFile(const Key& k, StoreType type, std::string_view key);

  void LoadKeysFile();
  void ListContainers();
  void ListImages();
  Container* FindContainer(const std::string& name);
  bool WriteKeysFile(std::string* error);
  bool WriteContainer(const std::string& name, const Container& c, std::string* error);
  bool RemoveContainer(const std::string& name, std::string* error);
  // Journals a document's new content, folding the journal into the files first when it is
  // full; writes the file directly when there is no journal or the record cannot fit.
  bool Persist(const nlohmann::json& record, const std::string& filePath, const nlohmann::json& fileDoc,
               std::string* error);
  void OpenJournal();
  void Replay(const std::vector<std::string>& records);
  // Applies one journalled document (the plain keys, or one container); the problem when
  // it does not describe one.
  std::string ReplayDocument(nlohmann::json& doc);
  static void Acknowledge(const std::vector<std::string>& keys);
  // Writes every document changed since the last compaction, then retires the journal.
  bool Compact(std::string* error);
  std::string KeysFileText() const;
  std::string ContainerFileText(const std::string& name, const Container& c) const;

  std::string ContainerPath(const std::string& name) const;
  std::string ImagePath(const std::string& name) const;

  DataDirLock::Handle lock_;
  std::string refusal_;  // why the lock went to someone else
  std::string dataDir_;
  std::string dataDirAbs_;  // normalised absolute form, for path keys
  std::string storeDir_;
  std::string keysPath_;
  std::string containersDir_;
  std::string imagesDir_;
  nlohmann::json keys_ = nlohmann::json::object();
  std::unordered_map<std::string, Container> containers_;
  std::set<std::string> images_;
  StoreJournal journal_;
  bool useJournal_ = false;
  bool keysDirty_ = false;
  std::set<std::string> dirtyContainers_;
  std::set<std::string> deletedContainers_;
};

}  // namespace ss
