#pragma once
// The compact number text on every counter and reward label: "999", "1.23K", "2.5B",
// "1aa" ... Two decimals at most, always rounded down, so a counter never shows more
// than the player has.
#include <map>
#include <string>

namespace ss {

class calcUtils {
 public:
  // Units by power of 1000: 0 "", 1 "K", 2 "M", 3 "B", 4 "T"; past them two letters
  // "aa", "ab", ... counted from charA.
  static const std::map<int, std::string> units;
  static constexpr int charA = 'a';

  static std::string FormatNumber(double value);

  // The decimal separator of the player's number format ("." unless set; the shell sets
  // it from the device's locale).
  static void SetDecimalSeparator(std::string separator);
  static const std::string& DecimalSeparator();
  // The separator of the process's LC_NUMERIC locale as the environment names it ("."
  // when the environment names none or an unknown one).
  static std::string DeviceDecimalSeparator();
};

}  // namespace ss
