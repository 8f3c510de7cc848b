/*
 * Passes the build's publisher constants on, grouped by platform.
 */
#include "services/BuildSettings.h"

#include "PublisherBuildValues.h"

namespace ss {

std::string_view BuildSettings::AppKey() { return publisher_build::kAppKey; }

BuildSettings::AdUnits BuildSettings::AdUnitsIos() {
  // The order must follow AdUnits: all three fields have one type, so swapped ids would still
  // compile.
  return {publisher_build::kInterstitialAdUnitIdIos, publisher_build::kRewardedAdUnitIdIos,
          publisher_build::kBannerAdUnitIdIos};
}

BuildSettings::AdUnits BuildSettings::AdUnitsAndroid() {
  return {publisher_build::kInterstitialAdUnitIdAndroid, publisher_build::kRewardedAdUnitIdAndroid,
          publisher_build::kBannerAdUnitIdAndroid};
}

}  // namespace ss
