#pragma once
// The one check of the designer data as a whole, run when they load: every number within
// its bounds, every colour a colour, every per-tap list as long as the machine has taps,
// and every index from one file into another pointing into that file's list. It reports
// every problem it finds, not just the first. The "huaweisd" channel's level set is
// checked like the designed one, and against it: that channel shows the target model of
// another designed level for some level indices (HuaweiSdModelLevel), which must pour
// the same flavours and shape in the same proportions.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/ConfigProblem.h"
#include "content/DispenserTuning.h"
#include "content/WheelTable.h"
#include "core/CreamDispenser.h"
#include "core/config/coneConfig.h"
#include "core/config/flavorConfig.h"
#include "core/config/iceCreamConfig.h"
#include "core/config/levelConfig.h"

namespace ss {

class ConfigValidator {
 public:
  // The records to check. A null file could not be read or parsed (that is reported by
  // the loader), so the checks of it and of indices into it are skipped.
  struct Input {
    const flavorConfig* flavors = nullptr;
    const levelConfig* levels = nullptr;
    const levelConfig* levelsHuaweiSd = nullptr;
    const iceCreamConfig* shapes = nullptr;
    const coneConfig* cones = nullptr;
    const DispenserTuning* dispenser = nullptr;
    // The dispenser values are the built-in ones: its file is absent.
    bool dispenserBuiltIn = false;
    const WheelTable* wheel = nullptr;
    bool wheelBuiltIn = false;  // its file is absent
    // Problems already found in reading the files: a comparison with a record that has
    // one would only repeat it.
    std::span<const ConfigProblem> known;
  };

  static std::vector<ConfigProblem> Check(const Input& in, int tapCount = CreamDispenser::kTapCount);

  // How records are named in messages, shared with the loader's parse errors.
  static std::string FlavorRecord(std::size_t index, std::string_view name);
  static std::string LevelRecord(std::size_t index);
  static std::string ShapeRecord(std::size_t index, std::string_view name);
  static std::string ConeRecord(std::size_t index, std::string_view name);
  // A wall outline of config/cones.json: "profiles \"cup\"".
  static std::string ProfileRecord(std::string_view name);
  // A wheel sector of config/wheel.json: "sectors[2]".
  static std::string SectorRecord(std::size_t index);
  // The record of the built-in dispenser values.
  static constexpr const char* kBuiltInDispenser = "built-in values (the file is absent)";
};

}  // namespace ss
