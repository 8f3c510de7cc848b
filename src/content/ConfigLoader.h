#pragma once
// Reads the designer data in assets/config. Parse functions take JSON text (tests feed
// them directly); Load functions read the named asset file. A file that is missing or
// malformed logs what is wrong and where, and yields null (or the built-in tuning).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/DispenserTuning.h"
#include "core/config/flavorConfig.h"
#include "core/config/iceCreamConfig.h"
#include "core/config/levelConfig.h"

namespace ss {

class ConfigLoader {
 public:
  static constexpr const char* kFlavorsFile = "config/flavors.json";
  static constexpr const char* kLevelsFile = "config/levels.json";
  static constexpr const char* kIceCreamsFile = "config/iceCreams.json";
  static constexpr const char* kDispenserFile = "config/dispenser.json";

  // `source` names the text in error lines.
  static std::shared_ptr<flavorConfig> ParseFlavors(std::string_view text, std::string_view source = "flavors");
  static std::shared_ptr<levelConfig> ParseLevels(std::string_view text, std::string_view source = "levels");
  static std::shared_ptr<iceCreamConfig> ParseIceCreams(std::string_view text, std::string_view source = "iceCreams");
  static std::optional<DispenserTuning> ParseDispenser(std::string_view text, std::string_view source = "dispenser");

  static std::shared_ptr<flavorConfig> LoadFlavors();
  static std::shared_ptr<levelConfig> LoadLevels();
  static std::shared_ptr<iceCreamConfig> LoadIceCreams();
  // The built-in values when the file cannot be used.
  static DispenserTuning LoadDispenser();
};

}  // namespace ss
