#pragma once
#include <string>

namespace ss {

// One fault in the designer data, placed so that a designer can find it: the file, the
// record in it and the field of that record, then what is wrong in the file's own terms.
struct ConfigProblem {
  std::string file;    // asset path, e.g. "config/levels.json"
  std::string record;  // e.g. "levelData[2] (level 3)"; empty for the file as a whole
  std::string field;   // JSON name, e.g. "flavors[1]"; empty for the whole record or file
  std::string what;

  // "config/levels.json: levelData[2] (level 3), field "flavors[1]": <what>"
  std::string ToString() const;
  bool operator==(const ConfigProblem&) const = default;
};

}  // namespace ss
