/*
 * Reads of typed values from the save store, where the fallback covers both an absent key and a
 * load that yields no value.
 */
#include "flow/StoredProgress.h"

#include <cmath>

#include "platform/log/Log.h"

namespace ss::progress {

std::int32_t IntOr(std::string_view key, std::int32_t fallback) {
  if (!Exists(key)) return fallback;
  return Store().LoadInt(key).value_or(fallback);
}

double DoubleOr(std::string_view key, double fallback) {
  if (!Exists(key)) return fallback;
  return Store().LoadDouble(key).value_or(fallback);
}

std::optional<std::string> TextIfExists(std::string_view key) {
  if (!Exists(key)) return std::nullopt;
  return Store().LoadString(key);
}

double AmountOr0(std::string_view key) {
  double value = DoubleOr(key, 0);
  // NaN and infinity fail isfinite: 12.5 is returned as is, while -1 is logged and read as 0.
  if (std::isfinite(value) && value >= 0) return value;
  Log::Error("save store: \"" + std::string(key) + "\" holds " + std::to_string(value) +
             ", not an amount of 0 or more; 0 is used");
  return 0;
}

}  // namespace ss::progress
