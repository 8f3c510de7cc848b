#pragma once
#include <string>

#include "platform/math/Color.h"

namespace ss {

// One cone of the shop's catalogue. Cones come in tiers of nine, so a cone's tier is its
// index / 9 (classic, coloured, epic, premium); the file says it too and the two must agree.
struct coneData {
  std::string coneName;
  std::string coneNameCN;
  int tier = 0;
  Color waferColor;    // the cells of the waffle
  Color patternColor;  // the ridges between them
  Color rimColor;      // the rolled lip
};

}  // namespace ss
