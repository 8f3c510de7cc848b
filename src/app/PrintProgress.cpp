// --print-progress: the saved progress as the game's own stores read it, so a driver can
// check what a run left on disk without trusting that run's report.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Shell.h"
#include "persistence/SaveKeys.h"

namespace ss {

int PrintProgress() {
  SaveKeys keys;
  std::vector<std::int32_t> cones = keys.UnlockedCones();
  std::sort(cones.begin(), cones.end());
  cones.erase(std::unique(cones.begin(), cones.end()), cones.end());
  std::vector<int> archived;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(keys.ArchiveRoot(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) continue;
    const std::string name = it->path().filename().string();
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      archived.push_back(std::stoi(name));
  }
  std::sort(archived.begin(), archived.end());
  const nlohmann::json out = {{"level", keys.Level()},
                              {"money", keys.Money()},
                              {"gems", keys.Gem()},
                              {"stars", keys.Star()},
                              {"unlockedCones", cones},
                              {"equippedCone", keys.EquippedCone()},
                              {"galleryEntries", keys.GalleryEntryCount()},
                              {"archiveFolders", archived}};
  std::puts(out.dump().c_str());
  return 0;
}

}  // namespace ss
