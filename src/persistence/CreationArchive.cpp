/*
 * Keeps each level's creation as a folder of files and replaces it by folder renames.
 * BeginCreation settles leftovers and hands out a Writer, which puts files in a work folder until
 * Commit renames that folder to ready, moves the old creation aside and moves the new one in. The
 * folder names on disk are the only record of progress, so SettleLevel can finish or undo a
 * cut-off swap from them alone. Repair runs it for each level with leftovers and belongs before
 * any reading. Opening a Writer, deleting and repairing need the store to be open.
 */
#include "persistence/CreationArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/files/FileError.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"

namespace ss {
namespace {

constexpr const char* kWhat = "creation archive: ";
// These stages follow the work mark: level 12 passes through "12.swap-new", "12.swap-ready" and
// "12.swap-old".
constexpr std::string_view kNew = "new";
constexpr std::string_view kReady = "ready";
constexpr std::string_view kOld = "old";

// The hook is a function-local static, so it is built on first use and shared by all archives.
CreationArchive::StepHook& Hook() {
  static CreationArchive::StepHook hook;
  return hook;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A level folder's name: the level number in decimal without leading zeros, as the
// archive writes it. Anything else was not written by the game.
std::optional<int> ParseLevel(const std::string& name) {
  // Nine digits keep std::stoi in range: 999999999 fits a 32-bit int, while ten digits might not
  // and would throw.
  if (name.empty() || name.size() > 9) return std::nullopt;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const int level = std::stoi(name);
  // "007" parses to 7 but prints as "7", so it is refused and two folder names can't stand for one
  // level.
  if (std::to_string(level) != name) return std::nullopt;
  return level;
}

}  // namespace

// Only a reference is kept, so the store must outlive the archive.
CreationArchive::CreationArchive(SaveStore& store) : store_(store) {}

// The root ends in a slash, which Folder relies on when it appends the number.
std::string CreationArchive::Root() const { return store_.dataDir() + "/" + kRootName + "/"; }
std::string CreationArchive::Folder(int level) const { return Root() + std::to_string(level); }

std::string CreationArchive::WorkFolder(int level, std::string_view stage) const {
  return Folder(level) + std::string(kWorkMark) + std::string(stage);
}

Registration CreationArchive::SetStepHook(StepHook hook) {
  static RegistrationToken token;
  static int current = 0;
  Hook() = std::move(hook);
  const int id = ++current;
  // A later hook replaces this one; ending this handle then leaves the later one alone.
  return token.Issue([id] {
    if (id == current) Hook() = nullptr;
  });
}

void CreationArchive::Step(SaveStep step) const {
  if (const StepHook& hook = Hook()) hook(step);
}

// Commit stops at the first false. SettleLevel ignores the result and looks at which folders exist
// instead.
bool CreationArchive::Rename(const std::string& from, const std::string& to) const {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    Log::Error(std::string(kWhat) + FileError::Message("cannot rename " + from + " to", to, errno));
    return false;
  }
  // The rename is the step that counts: it reaches the disk before the next one starts.
  Files::SyncDirectory(Files::Parent(to));
  Files::RequestPersist();
  return true;
}

// --- reading ----------------------------------------------------------------------------

bool CreationArchive::HasFolder(int level) const { return Files::DirectoryExists(Folder(level)); }

int CreationArchive::MeshCount(int level) const {
  int n = 0;
  for (const std::string& path : Files::ListFiles(Folder(level)))
    if (EndsWith(Files::FileName(path), kMeshExtension) && !Files::DirectoryExists(path)) ++n;
  return n;
}

bool CreationArchive::LoadMesh(int level, const std::function<bool(MeshPtr, int)>& callback) {
  if (!HasFolder(level)) return true;
  const int n = MeshCount(level);
  // By number, not by the names listed: the numbers run from 0 without gaps.
  for (int k = 0; k < n; ++k) {
    // With only 0.mesh and 2.mesh present the count is 2: strand 0 loads, strand 1 is reported
    // missing, and 2.mesh is not reached.
    const std::string path = Folder(level) + "/" + MeshFileName(k);
    MeshPtr mesh = Files::FileExists(path) ? store_.LoadMesh(path) : nullptr;
    if (!mesh) {
      Log::Error(std::string(kWhat) + "the mesh file " + path + (Files::FileExists(path) ? " is damaged" : " is missing") +
                 "; level " + std::to_string(level) + " is rebuilt only up to strand " + std::to_string(k));
      return false;
    }
    // A callback that stops the walk gives the same false as a bad file; only the log tells them
    // apart.
    if (callback && !callback(std::move(mesh), k)) return false;
  }
  return true;
}

std::optional<Color> CreationArchive::LoadColor(int level, int index, int k) {
  // A level without a folder is no error and gets transparent black; a missing file inside an
  // existing folder gets nullopt.
  if (!HasFolder(level)) return Color(0, 0, 0, 0);
  const std::string path = Folder(level) + "/" + ColorFileName(index, k);
  if (!Files::FileExists(path)) {
    Log::Error(std::string(kWhat) + "the colour file " + path + " is missing");
    return std::nullopt;
  }
  std::optional<Color> color = store_.LoadColor(path);
  if (!color) Log::Error(std::string(kWhat) + "the colour file " + path + " is damaged");
  return color;
}

bool CreationArchive::LoadHasDecorate(int level) {
  const std::string path = Folder(level) + "/" + kDecoratedName;
  // The check also moves a folder found at the flag's path out of the way, so even this read can
  // change the disk.
  if (SetAsideFolder(path) || !Files::FileExists(path)) return true;
  return store_.LoadBool(path).value_or(true);
}

bool CreationArchive::HasPic(int level) const { return Files::FileExists(PicPath(level)); }

TexturePtr CreationArchive::LoadPic(int level) {
  if (!HasPic(level)) return nullptr;
  return store_.LoadImage(PicPath(level));
}

std::vector<int> CreationArchive::ListLevels() {
  std::vector<int> levels;
  for (const std::string& path : Files::ListDirectories(Root())) {
    const std::string name = Files::FileName(path);
    // Work folders are skipped before the number is parsed; otherwise "12.swap-old" would be
    // logged as a foreign name.
    if (name.find(kWorkMark) != std::string::npos) continue;
    if (std::optional<int> level = ParseLevel(name)) {
      levels.push_back(*level);
      continue;
    }
    if (std::find(reportedNames_.begin(), reportedNames_.end(), name) != reportedNames_.end()) continue;
    reportedNames_.push_back(name);
    Log::Error(std::string(kWhat) + "the folder " + path +
               " is not named by a level number; the game did not write it, so it is skipped");
  }
  return levels;
}

// --- writing ----------------------------------------------------------------------------

bool CreationArchive::SaveHasDecorate(int level, bool value) {
  if (!HasFolder(level)) return false;
  return store_.SaveBool(Folder(level) + "/" + kDecoratedName, value);
}

// Writes straight into the level's own folder, with no work folder or swap, unlike the Writer's
// method of the same name.
bool CreationArchive::SavePic(int level, const Texture2D& image) { return store_.SaveImage(PicPath(level), image); }

bool CreationArchive::DeleteSaveData(int level) {
  if (!store_.isOpen() || !HasFolder(level)) return false;
  const bool removed = Files::DeleteDirectory(Folder(level));
  // The folder's entry lives in the root, so it is the root that must be synced for the removal to
  // last.
  Files::SyncDirectory(Root());
  Files::RequestPersist();
  return removed;
}

bool CreationArchive::SetAsideFolder(const std::string& path) {
  // Without the lock the archive is another process's, and so is what lies in it.
  if (!store_.isOpen() || !Files::DirectoryExists(path)) return false;
  const std::string aside = DurableFile::SetAside(path);
  Log::Error(std::string(kWhat) + path + " is a folder, not a file of the creation; " +
             (aside.empty() ? std::string("it could not be moved aside") : "set aside as " + aside));
  return true;
}

// On failure the Writer is returned with ok() false, and its Save methods and Commit then do
// nothing but return false.
CreationArchive::Writer CreationArchive::BeginCreation(int level) {
  Writer writer(*this, level);
  // Without the data directory's lock another process owns the archive: its work folders
  // are not ours to touch (the store has said why).
  if (!store_.isOpen()) {
    // An empty work path keeps the destructor from deleting a work folder that the other process
    // may be filling.
    writer.work_.clear();
    Log::Error(std::string(kWhat) + "the save store is not open; level " + std::to_string(level) +
               " keeps its previous creation");
    return writer;
  }
  // This must come before the new work folder is made: SettleLevel would drop that folder as
  // unfinished, and a leftover ready or old folder could block Commit's renames.
  SettleLevel(std::to_string(level));
  Files::DeleteDirectory(writer.work_);
  int error = 0;
  writer.ok_ = Files::CreateDirectory(writer.work_, &error);
  if (!writer.ok_) {
    Log::Error(std::string(kWhat) + FileError::Message("cannot make", writer.work_, error) + "; level " +
               std::to_string(level) + " keeps its previous creation");
    return writer;
  }
  Files::SyncDirectory(Root());
  Step(SaveStep::WorkFolderMade);
  return writer;
}

CreationArchive::Writer::Writer(CreationArchive& archive, int level)
    : archive_(&archive), level_(level), work_(archive.WorkFolder(level, kNew)) {}

CreationArchive::Writer::Writer(Writer&& other) noexcept
    : archive_(other.archive_),
      level_(other.level_),
      work_(std::move(other.work_)),
      ok_(other.ok_),
      committed_(other.committed_),
      files_(other.files_) {
  // The moved-from Writer would otherwise delete, in its destructor, the work folder the new one
  // goes on filling.
  other.archive_ = nullptr;
}

CreationArchive::Writer::~Writer() {
  if (archive_ && !committed_ && !work_.empty()) Files::DeleteDirectory(work_);
}

// The first failed write clears ok_ for good, so later saves are refused and Commit can't swap in
// a creation with a file missing.
bool CreationArchive::Writer::Save(const std::string& name, const std::function<bool(const std::string&)>& write) {
  if (!ok_ || committed_) return false;
  if (!write(work_ + "/" + name)) {
    // One file short: the new creation is not whole, so the old one stays.
    ok_ = false;
    Log::Error(std::string(kWhat) + "level " + std::to_string(level_) + " keeps its previous creation: " + name +
               " of the new one could not be written");
    return false;
  }
  ++files_;
  archive_->Step(SaveStep::FileWritten);
  return true;
}

bool CreationArchive::Writer::SaveMesh(const Mesh& mesh, int k) {
  return Save(MeshFileName(k), [&](const std::string& key) { return archive_->store_.SaveMesh(key, mesh); });
}

// The argument order differs from the file name's: strand 3's second colour is SaveColor(color, 3,
// 2) and is stored as "Color_2_3".
bool CreationArchive::Writer::SaveColor(Color color, int k, int index) {
  return Save(ColorFileName(index, k), [&](const std::string& key) { return archive_->store_.SaveColor(key, color); });
}

bool CreationArchive::Writer::SavePic(const Texture2D& image) {
  return Save(kPictureName, [&](const std::string& key) { return archive_->store_.SaveImage(key, image); });
}

bool CreationArchive::Writer::SaveHasDecorate(bool value) {
  return Save(kDecoratedName, [&](const std::string& key) { return archive_->store_.SaveBool(key, value); });
}

bool CreationArchive::Writer::Commit() {
  if (!ok_ || committed_) return false;
  // Set before the renames, so that after a failed one the destructor leaves the folders for
  // SettleLevel to sort out.
  committed_ = true;
  CreationArchive& a = *archive_;
  const std::string ready = a.WorkFolder(level_, kReady);
  const std::string old = a.WorkFolder(level_, kOld);
  const std::string folder = a.Folder(level_);
  // The ready name is the proof that the new creation is whole; until this rename a crash leaves a
  // folder that SettleLevel drops.
  if (!a.Rename(work_, ready)) return false;
  a.Step(SaveStep::Ready);
  if (Files::DirectoryExists(folder)) {
    if (!a.Rename(folder, old)) return false;
    a.Step(SaveStep::OldAside);
  }
  // Between the two renames the level has no folder under its own name. A crash there leaves ready
  // and old, and SettleLevel moves ready into place.
  if (!a.Rename(ready, folder)) return false;
  a.Step(SaveStep::NewInPlace);
  if (Files::DirectoryExists(old)) {
    Files::DeleteDirectory(old);
    Files::SyncDirectory(a.Root());
    Files::RequestPersist();
  }
  // A save that stored nothing leaves no folder, as if the level had never been archived.
  if (files_ == 0) a.DeleteSaveData(level_);
  a.Step(SaveStep::OldRemoved);
  return true;
}

// --- repair -----------------------------------------------------------------------------

void CreationArchive::SettleLevel(const std::string& name) {
  // The stages are handled in the order new, ready, old, because what becomes of the old folder
  // depends on whether the ready one reached its place.
  const std::string folder = Root() + name;
  const std::string mark(kWorkMark);
  const std::string work = folder + mark + std::string(kNew);
  const std::string ready = folder + mark + std::string(kReady);
  const std::string old = folder + mark + std::string(kOld);
  if (Files::DirectoryExists(work)) {
    Log::Warning(std::string(kWhat) + "an unfinished save of level " + name + " is dropped; the level keeps its " +
                 "previous creation");
    Files::DeleteDirectory(work);
  }
  if (Files::DirectoryExists(ready)) {
    Log::Warning(std::string(kWhat) + "the interrupted save of level " + name + " is finished");
    // With a level folder present, an older set-aside copy is surplus, and it must go to free the
    // name for the next rename.
    if (Files::DirectoryExists(folder) && Files::DirectoryExists(old)) Files::DeleteDirectory(old);
    if (Files::DirectoryExists(folder)) Rename(folder, old);
    // If moving the current folder aside failed, it is still here, and the ready one waits for a
    // later settling.
    if (!Files::DirectoryExists(folder)) Rename(ready, folder);
  }
  if (Files::DirectoryExists(old)) {
    // Old beside a level folder means the swap got through, so it is deleted; old alone is the
    // last good creation and goes back.
    if (Files::DirectoryExists(folder)) {
      Files::DeleteDirectory(old);
    } else {
      Log::Warning(std::string(kWhat) + "the interrupted save of level " + name + " is undone");
      Rename(old, folder);
    }
  }
  // An empty level folder is what a save that stored nothing leaves when cut short.
  if (Files::DirectoryExists(folder) && Files::ListFiles(folder).empty()) Files::DeleteDirectory(folder);
  Files::SyncDirectory(Root());
  Files::RequestPersist();
}

void CreationArchive::Repair() {
  if (!store_.isOpen()) return;
  // Anything but a folder in the root's place would stop every save from here on.
  const std::string root = store_.dataDir() + "/" + kRootName;
  // A root that does not exist yet passes this test and is left alone.
  if (DurableFile::PathExists(root) && !Files::DirectoryExists(root)) {
    const std::string aside = DurableFile::SetAside(root);
    Log::Error(std::string(kWhat) + root + " is not a folder; " +
               (aside.empty() ? std::string("it could not be moved aside") : "set aside as " + aside) +
               ", so the album starts empty");
  }
  std::vector<std::string> levels;
  for (const std::string& path : Files::ListDirectories(Root())) {
    const std::string name = Files::FileName(path);
    const std::size_t mark = name.find(kWorkMark);
    if (mark == std::string::npos) continue;
    std::string level = name.substr(0, mark);
    // Only a level's own work folders are settled: with no level number before the mark
    // the "level folder" would be Mesh/ itself, or a folder the listing never shows.
    if (!ParseLevel(level)) continue;
    // "12.swap-ready" and "12.swap-old" both give "12", which is settled once, with both leftovers
    // seen together.
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(std::move(level));
  }
  for (const std::string& level : levels) SettleLevel(level);
}

}  // namespace ss
