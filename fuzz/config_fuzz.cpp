// The designer's JSON files of assets/config: the same text goes through every loader
// (flavors, levels, ice creams, dispenser), as each would read a file put in its place.
// A loader never throws; what it accepts is what a scene can use.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "FuzzSupport.h"
#include "content/ConfigLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (nlohmann::json::accept(text.begin(), text.end())) ss::fuzz::Reach("json");

  if (auto flavors = ss::ConfigLoader::ParseFlavors(text)) ss::fuzz::Reach("flavors");
  if (auto levels = ss::ConfigLoader::ParseLevels(text)) {
    ss::fuzz::Reach("levels");
    for (auto& l : levels->levelData) {
      ss::fuzz::Check(l.flavors.size() == l.flavorTargets->size(), "a level with unequal flavour and target lists");
    }
  }
  if (auto creams = ss::ConfigLoader::ParseIceCreams(text)) {
    ss::fuzz::Reach("iceCreams");
    for (auto& c : creams->iceCreamData) ss::fuzz::Check(!c.stackRadii->empty(), "an ice cream without radii");
  }
  if (auto tuning = ss::ConfigLoader::ParseDispenser(text)) ss::fuzz::Reach("dispenser");
  return 0;
}
