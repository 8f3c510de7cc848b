#include "flow/calcUtils.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ss {
namespace {

std::string& Separator() {
  static std::string separator = ".";
  return separator;
}

// The power of 1000 below value (value >= 1). The logarithm ratio can land a hair under a
// whole number at exact powers (log 1e6 / log 1000 < 2 on some libms), so it is corrected
// against the powers themselves.
int PowerOf1000(double value) {
  int n = static_cast<int>(std::log(value) / std::log(1000.0));
  while (n > 0 && value < std::pow(1000.0, n)) --n;
  while (std::pow(1000.0, n + 1) <= value) ++n;
  return n;
}

// "0.##": at most two decimals, trailing zeros and a trailing point dropped. `hundredths`
// is the scaled value times 100, already rounded down.
std::string TwoDecimals(double hundredths) {
  double whole = std::floor(hundredths / 100);
  int cents = static_cast<int>(hundredths - whole * 100);
  if (cents < 0) cents = 0;
  if (cents > 99) cents = 99;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  std::string text = buffer;
  if (cents == 0) return text;
  text += Separator();
  text += static_cast<char>('0' + cents / 10);
  if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  return text;
}

}  // namespace

const std::map<int, std::string> calcUtils::units = {{0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}};

std::string calcUtils::FormatNumber(double value) {
  if (!(value >= 1)) return "0";  // below 1, and NaN
  if (std::isinf(value)) value = std::numeric_limits<double>::max();
  int n = PowerOf1000(value);

  std::string unit;
  if (n < static_cast<int>(units.size())) {
    unit = units.at(n);
  } else {
    unit += static_cast<char>(charA + (n - 5) / 26);
    unit += static_cast<char>(charA + (n - 5) % 26);
  }

  double v = value / std::pow(1000.0, n);
  if (n == 0) return TwoDecimals(std::floor(v) * 100) + unit;
  // Rounded down to hundredths; a quotient a hair under the next hundredth (1.2299999
  // for 1230 / 1000) must not lose it, so allow for the division's rounding.
  double hundredths = std::floor(v * 100 * (1 + 4 * std::numeric_limits<double>::epsilon()));
  if (hundredths > 99999) hundredths = 99999;  // v is below 1000: never "1000K"
  return TwoDecimals(hundredths) + unit;
}

void calcUtils::SetDecimalSeparator(std::string separator) {
  Separator() = separator.empty() ? "." : std::move(separator);
}

const std::string& calcUtils::DecimalSeparator() { return Separator(); }

std::string calcUtils::DeviceDecimalSeparator() {
  // Read without changing the process's locale for everyone else: set, read, restore.
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = current ? current : "C";
  std::string separator = ".";
  if (std::setlocale(LC_NUMERIC, "")) {
    const std::lconv* conv = std::localeconv();
    if (conv && conv->decimal_point && *conv->decimal_point) separator = conv->decimal_point;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  return separator;
}

}  // namespace ss
