#pragma once
// The creation archive: one folder per finished level under <data dir>/Mesh/, named by the
// level number in decimal, holding
//   k + ".mesh"              the shown mesh of strand k (k = 0, 1, ... without gaps)
//   "Color_" + c + "_" + k   strand k's "_Color1" (c = 1) and "_Color2" (c = 2)
//   "Img.png"                the creation's picture
//   "HasDecorate"            false when saved, true once decorated (absent: decorated)
// every file written through the save store's path keys.
//
// A level finished again replaces its creation as a whole, never file by file: the new one
// is written into a work folder beside the old ("<level>.swap-new"), renamed to
// "<level>.swap-ready" once whole, and then swapped in by renames (old aside as
// "<level>.swap-old", ready into place, old removed). A crash leaves at most one of those
// steps half done, and Repair() at the next start finishes a swap whose new creation was
// whole and drops one that was not, so a level always holds its old creation or its new
// one, never a mixture. The listing skips the work folders silently. The same steps hold in
// the browser, where the data directory is an IndexedDB-backed folder: a rename there is
// one in-memory step, and a sync copies the folder tree as it stood between two frames.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Registration.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/store/SaveStore.h"

namespace ss {

class CreationArchive {
 public:
  static constexpr const char* kRootName = "Mesh";
  static constexpr const char* kPictureName = "Img.png";
  static constexpr const char* kDecoratedName = "HasDecorate";
  static constexpr const char* kMeshExtension = ".mesh";
  // Reserved in folder names under the root: work folders of a swap.
  static constexpr std::string_view kWorkMark = ".swap-";

  // The steps of a save, in order; the crash tests stop a writer after each.
  enum class SaveStep {
    WorkFolderMade,  // "<level>.swap-new" exists, empty
    FileWritten,     // one more file of the new creation is in the work folder
    Ready,           // the work folder renamed to "<level>.swap-ready": the new one is whole
    OldAside,        // the old creation renamed to "<level>.swap-old"
    NewInPlace,      // the ready folder renamed to "<level>"
    OldRemoved,      // the old creation deleted: the save is done
  };
  using StepHook = std::function<void(SaveStep)>;

  explicit CreationArchive(SaveStore& store = SaveStore::Default());

  // <data dir>/Mesh/ and <data dir>/Mesh/<level>.
  std::string Root() const;
  std::string Folder(int level) const;
  static std::string MeshFileName(int k) { return std::to_string(k) + kMeshExtension; }
  static std::string ColorFileName(int index, int k) {
    return "Color_" + std::to_string(index) + "_" + std::to_string(k);
  }

  // --- reading ---
  bool HasFolder(int level) const;
  // Number of files in the level's folder whose names end in ".mesh"; 0 without a folder.
  int MeshCount(int level) const;
  // Loads meshes 0 … MeshCount − 1 by number and calls back with each; a callback that
  // returns false ends the walk. A missing or damaged mesh ends it with an error line
  // naming the file; false then. True without a folder (nothing to load).
  bool LoadMesh(int level, const std::function<bool(MeshPtr mesh, int k)>& callback);
  // The stored colour; (0, 0, 0, 0) when the level has no folder; nullopt, with an error
  // line naming the file, when the folder lacks it or it is damaged.
  std::optional<Color> LoadColor(int level, int index, int k);
  // True when the flag file is absent, otherwise the stored value (true when unreadable:
  // no decorate offer is made on a flag that cannot be read).
  bool LoadHasDecorate(int level);
  // Whether "Img.png" is there, without reading it.
  bool HasPic(int level) const;
  std::string PicPath(int level) const { return Folder(level) + "/" + kPictureName; }
  // Null when there is no picture (or it cannot be decoded, logged by the store).
  TexturePtr LoadPic(int level);
  // The level numbers of the folders under the root, in the file system's listing order.
  // A name that is not a decimal level number is logged once per name and skipped; work
  // folders of a swap are skipped silently.
  std::vector<int> ListLevels();

  // --- writing ---
  // Stores the flag when the level's folder exists; otherwise nothing.
  bool SaveHasDecorate(int level, bool value);
  bool SavePic(int level, const Texture2D& image);
  // Deletes the level's folder with everything in it, if it exists.
  bool DeleteSaveData(int level);
  // A folder where one of a creation's files belongs (what a disk check or a careless copy
  // leaves) is set aside as "<name>.damaged-…" with one error line, so the level reads as
  // without that file and its next save can write it. True when one was there.
  bool SetAsideFolder(const std::string& path);

  // A new creation of one level, written beside the old one; nothing of it is visible
  // until Commit() swaps it in. Dropped without Commit, its work folder is removed.
  class Writer {
   public:
    Writer(Writer&& other) noexcept;
    Writer& operator=(Writer&&) = delete;
    ~Writer();
    bool SaveMesh(const Mesh& mesh, int k);
    bool SaveColor(Color color, int k, int index);
    bool SavePic(const Texture2D& image);
    bool SaveHasDecorate(bool value);
    // Swaps the new creation in for the old. A new creation with no file at all removes
    // the old one and leaves no folder. False (with an error line) when a rename failed;
    // the next start's Repair() then settles the level.
    bool Commit();
    int level() const { return level_; }
    bool ok() const { return ok_; }

   private:
    friend class CreationArchive;
    Writer(CreationArchive& archive, int level);
    bool Save(const std::string& name, const std::function<bool(const std::string& key)>& write);
    CreationArchive* archive_;
    int level_;
    std::string work_;
    bool ok_ = false;
    bool committed_ = false;
    int files_ = 0;
  };
  // Clears what an earlier save of the level left unfinished, then makes its work folder.
  Writer BeginCreation(int level);

  // Settles every swap a crash interrupted (call once at start, before reading; nothing
  // when the store did not get the data directory's lock, since the owner may be saving);
  // a file where the root folder belongs is set aside first:
  // a half-written work folder is dropped (the old creation stays); a whole new one is
  // swapped in; an old one set aside is removed once the new one is in place, or put back
  // when there is none.
  void Repair();

  // Called after each step of a save while the handle lives (tests stop a child process
  // there).
  static Registration SetStepHook(StepHook hook);

  SaveStore& store() { return store_; }

 private:
  std::string WorkFolder(int level, std::string_view stage) const;
  void Step(SaveStep step) const;
  bool Rename(const std::string& from, const std::string& to) const;
  void SettleLevel(const std::string& name);

  SaveStore& store_;
  std::vector<std::string> reportedNames_;  // names already logged as not a level
};

}  // namespace ss
