#pragma once
#include <string>

#include "platform/math/Color.h"

namespace ss {

struct flavorData {
  Color tapColor;
  // Also identifies the flavour on target models (compared as RRGGBBAA text).
  Color creamColor;
  Color tapBtnColor;
  std::string flavorName;
  std::string flavorNameCN;
};

}  // namespace ss
