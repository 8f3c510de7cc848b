// The designer's JSON files of assets/config, read both ways the game has:
//   - one text through every single-file loader (flavors, levels, ice creams, dispenser),
//     as each would read a file put in its place;
//   - the whole set through the validating load: a bundle (FuzzSupport.h) of the files
//     of kFiles under their asset names (config/levels.json, ...; a file the bundle lacks
//     is absent), or one text standing in for one of the files (picked by its length)
//     beside the shipped others.
// No loader throws; a refused set says why, and an accepted one keeps the rules the
// single-file loaders promise.
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "content/ConfigLoader.h"
#include "platform/files/Files.h"

namespace {

using Texts = ss::ConfigLoader::DesignerTexts;

// Each designer file: its name under the asset folder and its slot in the set.
struct File {
  const char* name;
  std::optional<std::string> Texts::*slot;
};
const File kFiles[] = {{ss::ConfigLoader::kFlavorsFile, &Texts::flavors},
                       {ss::ConfigLoader::kLevelsFile, &Texts::levels},
                       {ss::ConfigLoader::kLevelsHuaweiSdFile, &Texts::levelsHuaweiSd},
                       {ss::ConfigLoader::kIceCreamsFile, &Texts::iceCreams},
                       {ss::ConfigLoader::kConesFile, &Texts::cones},
                       {ss::ConfigLoader::kDispenserFile, &Texts::dispenser},
                       {ss::ConfigLoader::kWheelFile, &Texts::wheel}};

const Texts& Shipped() {
  static const Texts texts = [] {
    Texts t;
    for (const auto& f : kFiles) t.*f.slot = ss::Files::ReadAssetText(f.name);
    return t;
  }();
  return texts;
}

void LoadSet(const Texts& texts) {
  ss::fuzz::Reach("set");
  auto result = ss::ConfigLoader::ParseDesignerData(texts);
  if (!result.ok()) {
    ss::fuzz::Check(!result.Message().empty(), "designer data refused without a problem named");
    return;
  }
  ss::fuzz::Reach("accepted");
}

void SingleFiles(std::string_view text) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.substr(0, 3) == "@@ ") {
    Texts texts;
    for (auto& e : ss::fuzz::SplitBundle(data, size, "")) {
      for (const auto& f : kFiles) {
        if (!e.directory && e.path == f.name) texts.*f.slot = e.bytes;
      }
    }
    LoadSet(texts);
    return 0;
  }
  SingleFiles(text);
  const std::string t(text);
  // The whole-set check costs milliseconds, so one file a run stands in: which one follows
  // the input's length, which the fuzzer's mutations keep changing.
  const File& f = kFiles[size % std::size(kFiles)];
  Texts texts = Shipped();
  texts.*f.slot = t;
  LoadSet(texts);
  return 0;
}
