/*
 * Holds either data or problems; the problem list alone decides which.
 */
#include "content/DesignerDataResult.h"

#include <utility>

namespace ss {

DesignerDataResult DesignerDataResult::Accepted(DesignerData data) {
  DesignerDataResult r;
  r.data_ = std::move(data);
  return r;
}

// An empty list here would read as ok() with default-made data.
DesignerDataResult DesignerDataResult::Refused(std::vector<ConfigProblem> problems) {
  DesignerDataResult r;
  r.problems_ = std::move(problems);
  return r;
}

std::string DesignerDataResult::Message() const {
  std::string out;
  for (const ConfigProblem& p : problems_) {
    // Breaks go between problems, with none trailing.
    if (!out.empty()) out += '\n';
    out += p.ToString();
  }
  return out;
}

}  // namespace ss
