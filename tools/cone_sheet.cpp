// The shop's cone pictures as one sheet, for a person to look at (make demo), and saves
// that equip a cone, to look at it on the counter.
//   softserve-cones --sheet FILE.png [--data-dir DIR] [--assets DIR]
//       renders (or reads the cache of) the 36 pictures and writes them, named by tier,
//       on the shop's card colour; needs headless GL (the null device gives placeholders)
//   softserve-cones [--equip ID] [--unlock-all] [--bg N] [--money X] [--gem X] --data-dir DIR
//       stores in DIR's save store (after the first launch's defaults when the game has not
//       run there yet): "equippedCone" = ID (and ID among "unlockedCones"), every cone
//       among "unlockedCones", N shop upgrades bought, the balances
// Exit status 2 for a bad argument, refused designer data or a file that cannot be written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/ConePictures.h"
#include "content/ConfigLoader.h"
#include "content/GameLook.h"
#include "persistence/SaveKeys.h"
#include "platform/files/Files.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/render/Graphics.h"
#include "platform/store/SaveStore.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: softserve-cones --sheet FILE.png [--data-dir DIR] [--assets DIR]\n"
               "       softserve-cones [--equip ID] [--unlock-all] [--bg N] [--money X] [--gem X] --data-dir DIR\n");
  return 2;
}

// The atlas laid on the shop's card colour, each cell on a rounded-looking card of its own
// tier's tint, with a gap between them: what the shop's pages will show, all at once.
ss::Texture2D Sheet(const ss::Texture2D& atlas) {
  using ss::ConePictures;
  const int cell = ConePictures::kCellSize, gap = 16;
  const int side = ConePictures::kColumns * (cell + gap) + gap;
  ss::Texture2D sheet(side, ConePictures::kRows * (cell + gap) + gap, ss::look::kWall);
  const ss::Color tiers[4] = {ss::Color::Hex("FFF5E1"), ss::Color::Hex("E8F6FF"), ss::Color::Hex("FFF0C2"),
                              ss::Color::Hex("F1E6FF")};
  for (int id = 0; id < ConePictures::kCells; ++id) {
    const int col = id % ConePictures::kColumns, row = id / ConePictures::kColumns;
    const int ox = gap + col * (cell + gap), oy = gap + row * (cell + gap);
    const ss::Color card = tiers[id / 9];
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        // Rounded corners of radius 28.
        const int cx = x < 28 ? 28 - x : (x >= cell - 28 ? x - (cell - 29) : 0);
        const int cy = y < 28 ? 28 - y : (y >= cell - 28 ? y - (cell - 29) : 0);
        if (cx * cx + cy * cy > 28 * 28) continue;
        const ss::Color c = atlas.GetPixel(col * cell + x, row * cell + y);
        sheet.SetPixel(ox + x, oy + y, ss::Color::Lerp(card, ss::Color(c.r, c.g, c.b, 1), c.a));
      }
  }
  return sheet;
}

// A whole number in [lo, hi], or false.
bool Whole(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && end != text && !*end && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sheetFile, dataDir;
  int equip = -1;
  bool unlockAll = false;
  long bg = -1, money = -1, gem = -1;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (!std::strcmp(argv[i], "--sheet") && more) {
      sheetFile = argv[++i];
    } else if (!std::strcmp(argv[i], "--data-dir") && more) {
      dataDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--assets") && more) {
      ss::Files::SetAssetDir(argv[++i]);
    } else if (!std::strcmp(argv[i], "--equip") && more) {
      char* end = nullptr;
      const long id = std::strtol(argv[++i], &end, 10);
      if (!end || *end || id < 0 || id >= ss::ConePictures::kCells) return Usage();
      equip = static_cast<int>(id);
    } else if (!std::strcmp(argv[i], "--unlock-all")) {
      unlockAll = true;
    } else if (!std::strcmp(argv[i], "--bg") && more) {
      if (!Whole(argv[++i], 0, 1000, bg)) return Usage();
    } else if (!std::strcmp(argv[i], "--money") && more) {
      if (!Whole(argv[++i], 0, 1000000000000L, money)) return Usage();
    } else if (!std::strcmp(argv[i], "--gem") && more) {
      if (!Whole(argv[++i], 0, 1000000000000L, gem)) return Usage();
    } else {
      return Usage();
    }
  }
  const bool saving = equip >= 0 || unlockAll || bg >= 0 || money >= 0 || gem >= 0;
  if (sheetFile.empty() == !saving) return Usage();
  if (!dataDir.empty()) ss::Files::SetDataDir(dataDir);

  if (saving) {
    if (dataDir.empty()) return Usage();
    ss::SaveStore& store = ss::SaveStore::Default();
    // A save made before the game's first launch has that launch's defaults first, or the
    // game would lay its first-launch list over the cones stored here.
    ss::SaveKeys(store).RunFirstLaunch();
    std::vector<std::int32_t> unlocked = ss::SaveKeys(store).UnlockedCones();
    auto add = [&unlocked](int id) {
      if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) unlocked.push_back(id);
    };
    if (unlockAll)
      for (int id = 0; id < ss::ConePictures::kCells; ++id) add(id);
    if (equip >= 0) add(equip);
    bool ok = store.SaveIntList("unlockedCones", unlocked);
    if (equip >= 0) ok = store.SaveInt("equippedCone", equip) && ok;
    if (bg >= 0) ok = store.SaveInt("bg", static_cast<std::int32_t>(bg)) && ok;
    if (money >= 0) ok = store.SaveDouble("money", static_cast<double>(money)) && ok;
    if (gem >= 0) ok = store.SaveDouble("gem", static_cast<double>(gem)) && ok;
    ss::SaveStore::ResetDefault();
    if (!ok) std::fprintf(stderr, "softserve-cones: could not write the save store in %s\n", dataDir.c_str());
    return ok ? 0 : 2;
  }

  ss::DesignerDataResult loaded = ss::ConfigLoader::LoadDesignerData();
  if (!loaded.ok()) {
    std::fprintf(stderr, "softserve-cones: the designer data are refused:\n%s\n", loaded.Message().c_str());
    return 2;
  }
  ss::HeadlessGraphics gfx = ss::CreateHeadlessDevice(ss::DeviceChoice::Auto);
  ss::Graphics graphics(std::move(gfx.device));
  ss::ConeGeometry geometry;
  geometry.rimRadius = ss::look::kConeRimRadius;
  geometry.depth = ss::look::kConeDepth;
  ss::ConePictures& pictures = ss::ConePictures::Get();
  const ss::TexturePtr& atlas = pictures.Prepare(*loaded.data().cones, geometry);
  if (!Sheet(*atlas).SavePNG(sheetFile)) {
    std::fprintf(stderr, "softserve-cones: could not write %s\n", sheetFile.c_str());
    return 2;
  }
  static const char* const kSource[] = {"none", "cache", "rendered", "placeholder"};
  std::printf("softserve-cones: %s (pictures %s, key %s)\n", sheetFile.c_str(),
              kSource[static_cast<int>(pictures.source())], pictures.key().c_str());
  return 0;
}
