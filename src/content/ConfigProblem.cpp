/*
 * Joins a problem's place and its description into one line, leaving out empty parts.
 */
#include "content/ConfigProblem.h"

namespace ss {

std::string ConfigProblem::ToString() const {
  std::string s = file + ": ";
  if (!record.empty()) s += record + (field.empty() ? ": " : ", ");
  if (!field.empty()) s += "field \"" + field + "\": ";
  return s + what;
}

}  // namespace ss
