// The creation archive (persistence/CreationArchive.h) as a start finds it: a data
// directory made from a bundle (FuzzSupport.h) of files under Mesh/ — level folders with
// "<k>.mesh", "Color_<c>_<k>", "Img.png" and "HasDecorate", and the work folders a save
// leaves ("<level>.swap-new", ".swap-ready", ".swap-old"). A mesh file's checksum is made
// right, so the fuzzer reaches the decoder's counts without finding CRCs; one named
// "<k>.mesh.raw" in the bundle is written as "<k>.mesh" with its bytes as they are.
// Input that is not a bundle is Mesh/1/0.mesh.
//
// One run is a start as the game makes it: Repair, the album filled and its pictures
// shown, the decorate flags read, the gallery counted, and every listed level's creation
// rebuilt as switched-off strands under a dispenser. Checked besides the sanitizers:
//   - Repair leaves each level its old creation or its new one, never a mixture, no work
//     folder of a level behind, and every folder that is not a level's untouched;
//   - a rebuild makes at most one strand per mesh file, and one that stops early says so
//     in an error line naming the level's folder;
//   - a mesh file whose counts claim more than the file holds is refused, never read,
//     with an error line naming the file and the counts;
//   - a picture declaring more than 8192 pixels a side is refused by an error naming it;
//   - a second start changes nothing of what the first left and lists the same album.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "persistence/GameArchive.h"
#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/DurableFile.h"
#include "platform/store/MeshCodec.h"
#include "platform/store/SaveStore.h"
#include "skin/CreamSkin.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRoot = "Mesh/";
constexpr std::string_view kRaw = ".mesh.raw";
constexpr std::string_view kMark = ".swap-";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Whether a mesh file that checks out (magic, version 1, checksum) claims more payload than the file holds:
// the decoder must refuse it before allocating what the counts ask for.
bool ClaimsTooMuch(const std::string& b) {
  if (b.size() < 28 || !ss::MeshCodec::HasMagic(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()))
    return false;
  if (ss::DurableFile::Crc32(b.data(), b.size() - 4) != U32(b, b.size() - 4) || b[6] != 1) return false;
  const std::uint64_t left = b.size() - 8 - 4 - 16;
  const std::uint64_t subs = U32(b, 20);
  if (subs > left / 8) return true;
  std::uint64_t need = std::uint64_t{U32(b, 8)} * 12 + std::uint64_t{U32(b, 12)} * 12 + std::uint64_t{U32(b, 16)} * 8;
  for (std::uint64_t s = 0; s < subs; ++s) {
    const std::uint32_t topology = U32(b, 24 + s * 8), count = U32(b, 28 + s * 8);
    // Refused for what it is, before any size counts.
    if (topology > 1 || (topology == 1 && count % 4 != 0)) return false;
    need += 8 + std::uint64_t{count} * 4;
  }
  return need > left;
}

// Whether a PNG's first chunk, a whole header that checks out, declares a side over the
// decoder's limit.
bool ClaimsHugePicture(const std::string& path) {
  const auto b = ss::Files::ReadBytes(path);
  if (!b || b->size() < 33 || std::memcmp(b->data() + 8, "\0\0\0\15IHDR", 8) != 0) return false;
  auto be = [&](std::size_t at) {
    return std::uint32_t{(*b)[at]} << 24 | std::uint32_t{(*b)[at + 1]} << 16 | std::uint32_t{(*b)[at + 2]} << 8 |
           std::uint32_t{(*b)[at + 3]};
  };
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return std::memcmp(b->data(), kSignature, 8) == 0 && ss::DurableFile::Crc32(b->data() + 12, 17) == be(29) &&
         be(16) > 0 && be(20) > 0 && (be(16) > 8192 || be(20) > 8192);
}

// The level number a folder name starts with (the archive's own spelling), if it does.
std::optional<int> LevelOf(const std::string& name) {
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  if (name.size() > 1 && name[0] == '0') return std::nullopt;
  return std::stoi(name);
}

// Mesh/'s folders → their plain files → bytes.
using Folder = std::map<std::string, std::string>;
using Tree = std::map<std::string, Folder>;

Tree Snapshot(const std::string& root) {
  Tree tree;
  for (const std::string& dir : ss::Files::ListDirectories(root)) {
    Folder& f = tree[ss::Files::FileName(dir)];
    for (const std::string& file : ss::Files::ListFiles(dir)) {
      auto bytes = ss::Files::ReadBytes(file);
      f[ss::Files::FileName(file)] = bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
    }
  }
  return tree;
}

const Folder* Find(const Tree& t, const std::string& name) {
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

// What Repair leaves of a level with work folders: the whole new creation when one was
// ready, else the creation in place, else the one set aside; nothing for an empty one.
std::optional<Folder> Settled(const Tree& before, const std::string& level) {
  const Folder* pick = Find(before, level + ".swap-ready");
  if (!pick) pick = Find(before, level);
  if (!pick) pick = Find(before, level + ".swap-old");
  if (!pick || pick->empty()) return std::nullopt;
  return *pick;
}

void CheckRepair(const Tree& before, const Tree& after, const std::string& root) {
  std::map<std::string, bool> worked;  // level name → it has work folders
  for (const auto& [name, files] : before) {
    const std::size_t mark = name.find(kMark);
    if (mark != std::string::npos) worked[name.substr(0, mark)] = true;
  }
  for (const auto& [name, files] : before) {
    const std::size_t mark = name.find(kMark);
    const std::string level = name.substr(0, mark);
    const bool settled = LevelOf(level) && worked.count(level) &&
                         // A plain file where the level's folder belongs is not the game's;
                         // what a swap does with it is not specified.
                         !ss::Files::FileExists(root + level);
    if (!settled) {
      const Folder* now = Find(after, name);
      ss::fuzz::Check(now && *now == files, "the repair changed the folder Mesh/" + name + ", which is no swap's");
      continue;
    }
    if (mark == std::string::npos || (name != level + ".swap-new" && name != level + ".swap-ready" &&
                                      name != level + ".swap-old")) {
      if (name != level) {
        ss::fuzz::Check(Find(after, name) && *Find(after, name) == files, "the repair changed Mesh/" + name);
      }
      continue;
    }
    ss::fuzz::Check(!Find(after, name), "the repair left the work folder Mesh/" + name);
  }
  for (const auto& [level, any] : worked) {
    if (!LevelOf(level) || ss::Files::FileExists(root + level)) continue;
    const std::optional<Folder> want = Settled(before, level);
    const Folder* got = Find(after, level);
    if (!want) {
      ss::fuzz::Check(!got, "the repair left level " + level + " a creation when none was whole");
    } else {
      ss::fuzz::Check(got && *got == *want, "level " + level + " holds a mixture of creations after the repair");
    }
  }
}

bool ErrorNames(const ss::LogCapture& log, const std::string& a, const std::string& b = {}) {
  for (const ss::LogRecord& r : log.records()) {
    if (r.level == ss::LogLevel::Error && r.text.find(a) != std::string::npos &&
        (b.empty() || r.text.find(b) != std::string::npos)) {
      return true;
    }
  }
  return false;
}

// The scene a start rebuilds creations in: the controller, and a dispenser with its strand
// template and flavour material, as the game wires them.
struct Scene {
  ss::gameManager* gm = nullptr;
  ss::CreamDispenser* dispenser = nullptr;

  Scene() {
    auto* manager = ss::GameObject::Create("manager");
    manager->SetTag("manager");
    gm = manager->AddComponent<ss::gameManager>();
    auto* strand = ss::GameObject::Create("strand");
    strand->AddComponent<ss::MeshFilter>();
    strand->AddComponent<ss::MeshRenderer>();
    strand->AddComponent<ss::CreamSkin>();
    strand->SetActive(false);
    auto* obj = ss::GameObject::Create("dispenser");
    dispenser = obj->AddComponent<ss::CreamDispenser>();
    dispenser->creamStrandPrefab = strand;
    dispenser->flavorMat = std::make_shared<ss::Material>(ss::Shader::Get(ss::ShaderKind::Cream));
    dispenser->thickness = 0.2f;
    dispenser->gameManagerScript = gm;
    gm->dispenerScript = dispenser;
  }
};

std::vector<int> AlbumLevels(ss::GameArchive& archive) {
  std::vector<int> levels;
  for (const ss::PhotoData& p : archive.album().listAllPhotos()) levels.push_back(p.level);
  return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  const std::string dataDir = ss::fuzz::FreshDir("archive") + "/data";
  const std::string root = dataDir + "/" + std::string(kRoot);
  std::vector<ss::fuzz::BundleEntry> entries = ss::fuzz::SplitBundle(data, size, "Mesh/1/0.mesh");
  for (ss::fuzz::BundleEntry& e : entries) {
    if (e.directory) continue;
    if (EndsWith(e.path, kRaw)) {
      e.path.resize(e.path.size() - 4);
    } else if (EndsWith(e.path, ".mesh") && e.bytes.size() >= 4 &&
               ss::MeshCodec::HasMagic(reinterpret_cast<const std::uint8_t*>(e.bytes.data()), e.bytes.size())) {
      const std::uint32_t crc = ss::DurableFile::Crc32(e.bytes.data(), e.bytes.size() - 4);
      std::memcpy(e.bytes.data() + e.bytes.size() - 4, &crc, 4);
    }
  }
  fs::create_directories(dataDir);
  for (const ss::fuzz::BundleEntry& e : ss::fuzz::WriteBundle(entries, dataDir)) {
    if (!StartsWith(e.path, kRoot)) continue;
    const std::string rest = e.path.substr(kRoot.size());
    const std::size_t slash = rest.find('/');
    if (rest.substr(0, slash).find(kMark) != std::string::npos) ss::fuzz::Reach("work");
    if (slash == std::string::npos || e.directory) continue;
    const std::string file = rest.substr(slash + 1);
    if (file.find('/') != std::string::npos) continue;
    ss::fuzz::Reach("folder");
    if (EndsWith(file, ".mesh")) ss::fuzz::Reach("mesh");
    if (StartsWith(file, "Color_")) ss::fuzz::Reach("colour");
    if (file == ss::CreationArchive::kPictureName) ss::fuzz::Reach("picture");
    if (file == ss::CreationArchive::kDecoratedName) ss::fuzz::Reach("flag");
  }

  const Tree before = Snapshot(root);
  std::vector<int> album;
  Tree repaired;
  {
    ss::Engine engine;
    Scene scene;
    ss::SaveStore store(dataDir);
    ss::GameArchive archive(*scene.gm, store);
    ss::LogCapture log;
    archive.LoadAllSaveData();
    repaired = Snapshot(root);
    CheckRepair(before, repaired, root);
    archive.InitPhotoPanel();
    archive.populateGallery();
    for (const ss::PhotoAlbum::Entry& e : archive.album().entries()) {
      ss::fuzz::Check(archive.archive().HasPic(e.photo.level), "the album lists a creation without its picture");
      log.Clear();
      ss::fuzz::Check(e.photo.sprite && e.photo.sprite->Thumbnail(), "an album card shows no picture at all");
      const std::string path = archive.archive().PicPath(e.photo.level);
      if (ClaimsHugePicture(path)) {
        ss::fuzz::Reach("huge picture");
        ss::fuzz::Check(ErrorNames(log, path, " x "), "a picture declaring more than 8192 a side is not refused by name");
      }
    }
    album = AlbumLevels(archive);

    ss::Transform& at = scene.dispenser->transform();
    for (int level : archive.archive().ListLevels()) {
      const int meshes = archive.archive().MeshCount(level);
      const int children = at.childCount();
      const std::string folder = archive.archive().Folder(level);
      // Read first: the store sets a damaged file aside as it refuses it.
      std::vector<std::string> files;
      for (int k = 0; k < meshes; ++k) {
        const auto bytes = ss::Files::ReadBytes(folder + "/" + ss::CreationArchive::MeshFileName(k));
        files.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
      }
      log.Clear();
      archive.LoadAllSkinData(level);
      const int rebuilt = at.childCount() - children;
      if (rebuilt > 0) ss::fuzz::Reach("rebuilt");
      ss::fuzz::Check(rebuilt <= meshes, "level " + std::to_string(level) + " rebuilt more strands than mesh files");
      if (rebuilt < meshes) {
        ss::fuzz::Check(ErrorNames(log, folder), "the rebuild of level " + std::to_string(level) +
                                                     " stopped early without an error naming its folder");
      }
      for (int k = 0; k < rebuilt; ++k) {
        ss::GameObject& strand = at.GetChild(children + k)->gameObject();
        auto* filter = strand.GetComponent<ss::MeshFilter>();
        auto* skin = strand.GetComponent<ss::CreamSkin>();
        ss::fuzz::Check(filter && filter->sharedMesh(), "a rebuilt strand shows no mesh");
        ss::fuzz::Check(skin && !skin->enabled(), "a rebuilt strand's skin is on");
      }
      // Strand `rebuilt` is where the rebuild stopped: a mesh file there whose counts claim
      // more than it holds was read and must have been refused by its counts.
      if (rebuilt < meshes) {
        const std::string path = folder + "/" + ss::CreationArchive::MeshFileName(rebuilt);
        if (ClaimsTooMuch(files[static_cast<std::size_t>(rebuilt)])) {
          ss::fuzz::Reach("counts");
          ss::fuzz::Check(ErrorNames(log, path, "count"),
                          "a mesh file claiming more than it holds is refused without naming the file and counts");
        }
      }
    }
    // What the next start finds: the rebuild sets damaged files aside.
    repaired = Snapshot(root);
  }
  // A second start finds nothing to settle and lists the same album.
  {
    ss::Engine engine;
    Scene scene;
    ss::SaveStore store(dataDir);
    ss::GameArchive archive(*scene.gm, store);
    archive.LoadAllSaveData();
    ss::fuzz::Check(Snapshot(root) == repaired, "a second start changed the archive the first one left");
    ss::fuzz::Check(AlbumLevels(archive) == album, "a second start lists another album");
  }
  return 0;
}
