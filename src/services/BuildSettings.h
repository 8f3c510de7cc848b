#pragma once
// The publisher SDK's settings of the build: the ad-mediation key and the six ad-unit ids,
// taken from the build's settings file (config/publisher-build.json, checked when the
// build is configured; docs/publisher.md). The ad settings holder takes them when it is
// made; no game code reads them.
#include <string_view>

namespace ss {

class BuildSettings {
 public:
  struct AdUnits {
    std::string_view interstitial, rewarded, banner;
  };
  // 86 characters of letters, digits, '-' and '_'.
  static std::string_view AppKey();
  // 16 lower-case hexadecimal digits each.
  static AdUnits AdUnitsIos();
  static AdUnits AdUnitsAndroid();
};

}  // namespace ss
