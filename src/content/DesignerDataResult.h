#pragma once
#include <string>
#include <vector>

#include "content/ConfigProblem.h"
#include "content/DesignerData.h"

namespace ss {

// What loading the designer data gave: the data when every check passed, otherwise every
// problem found and no data at all (nothing half-checked reaches the game).
class DesignerDataResult {
 public:
  static DesignerDataResult Accepted(DesignerData data);
  // `problems` must not be empty.
  static DesignerDataResult Refused(std::vector<ConfigProblem> problems);

  bool ok() const { return problems_.empty(); }
  // Only when ok().
  const DesignerData& data() const { return data_; }
  const std::vector<ConfigProblem>& problems() const { return problems_; }
  // One line per problem, in the order found: what a caller shows when it refuses to
  // start on these data.
  std::string Message() const;

 private:
  DesignerData data_;
  std::vector<ConfigProblem> problems_;
};

}  // namespace ss
