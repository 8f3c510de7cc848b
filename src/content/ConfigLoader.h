#pragma once
// Reads the designer data in assets/config. Parse functions take JSON text (tests feed
// them directly); Load functions read the named asset file.
//
// The game loads them all at once through LoadDesignerData: every file (flavours, both
// level sets, shapes, cones, dispenser) is parsed, then
// ConfigValidator checks them together, and any problem — a syntax error, a missing or
// mistyped field, a number out of bounds, an index past another file's list — refuses
// the whole set with every problem found, each logged as one error line naming the
// file, the record and the field. Only an absent dispenser or wheel file falls back, on
// the built-in values (with a warning).
//
// The single-file functions report parse errors the same way (one line each) and yield
// null, or the built-in tuning; they do not check bounds or references.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/DesignerDataResult.h"
#include "content/DispenserTuning.h"
#include "content/WheelTable.h"
#include "core/config/coneConfig.h"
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
  // The "huaweisd" channel's own levels; the controller knows them as this resource.
  static constexpr const char* kLevelsHuaweiSdFile = "config/levelsHuaweiSd.json";
  static constexpr const char* kLevelsHuaweiSdResource = "levelConfigHuaweiSd";
  static constexpr const char* kConesFile = "config/cones.json";
  static constexpr const char* kWheelFile = "config/wheel.json";

  // The text of each designer file; nullopt for a file that is absent.
  struct DesignerTexts {
    std::optional<std::string> flavors, levels, iceCreams, dispenser, levelsHuaweiSd, cones, wheel;
  };
  static DesignerDataResult ParseDesignerData(const DesignerTexts& texts);
  static DesignerDataResult LoadDesignerData();

  // `source` names the text in error lines.
  static std::shared_ptr<flavorConfig> ParseFlavors(std::string_view text, std::string_view source = "flavors");
  static std::shared_ptr<levelConfig> ParseLevels(std::string_view text, std::string_view source = "levels");
  static std::shared_ptr<iceCreamConfig> ParseIceCreams(std::string_view text, std::string_view source = "iceCreams");
  static std::optional<DispenserTuning> ParseDispenser(std::string_view text, std::string_view source = "dispenser");
  static std::shared_ptr<coneConfig> ParseCones(std::string_view text, std::string_view source = "cones");
  static std::optional<WheelTable> ParseWheel(std::string_view text, std::string_view source = "wheel");

  static std::shared_ptr<flavorConfig> LoadFlavors();
  static std::shared_ptr<levelConfig> LoadLevels();
  static std::shared_ptr<iceCreamConfig> LoadIceCreams();
  // The built-in values when the file cannot be used.
  static DispenserTuning LoadDispenser();
};

}  // namespace ss
