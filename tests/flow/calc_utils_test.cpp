// The compact number format of the counters and reward labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flow/calcUtils.h"

namespace ss::test {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

class FormatNumber : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumber, GivesTheCompactText) {
  EXPECT_EQ(calcUtils::FormatNumber(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Table, FormatNumber,
                         ::testing::Values(FormatCase{0.5, "0"}, FormatCase{0, "0"}, FormatCase{-20, "0"},
                                           FormatCase{1, "1"}, FormatCase{12.7, "12"}, FormatCase{999, "999"},
                                           FormatCase{999.999, "999"}, FormatCase{1000, "1K"},
                                           FormatCase{1234, "1.23K"}, FormatCase{1500, "1.5K"},
                                           // Exact thousandths that a plain floor(v * 100) turns into the
                                           // hundredth below.
                                           FormatCase{1130, "1.13K"}, FormatCase{2010, "2.01K"},
                                           FormatCase{999999, "999.99K"}, FormatCase{999999.999, "999.99K"},
                                           FormatCase{1e6, "1M"}, FormatCase{2.5e9, "2.5B"}, FormatCase{1e12, "1T"},
                                           FormatCase{1e15 - 1, "999.99T"}, FormatCase{1e15, "1aa"},
                                           FormatCase{1e18, "1ab"}, FormatCase{1e90, "1az"}, FormatCase{1e93, "1ba"},
                                           FormatCase{std::numeric_limits<double>::quiet_NaN(), "0"}));

TEST(FormatNumberPowers, AtAndJustBelowEveryPowerOf1000) {
  // At 1000^n the text is "1" and the unit of n; one step below it stays in the unit
  // before, with its two decimals rounded down.
  const char* unitsAt[] = {"K", "M", "B", "T", "aa", "ab", "ac"};
  for (int n = 1; n <= 7; ++n) {
    double power = std::pow(1000.0, n);
    EXPECT_EQ(calcUtils::FormatNumber(power), std::string("1") + unitsAt[n - 1]) << n;
    std::string below = calcUtils::FormatNumber(std::nextafter(power, 0.0));
    std::string before = n == 1 ? "" : unitsAt[n - 2];
    EXPECT_EQ(below, n == 1 ? "999" : "999.99" + before) << n;
  }
}

TEST(FormatNumberSeparator, FollowsTheChosenNumberFormat) {
  calcUtils::SetDecimalSeparator(",");
  EXPECT_EQ(calcUtils::FormatNumber(1234), "1,23K");
  EXPECT_EQ(calcUtils::FormatNumber(1000), "1K");
  calcUtils::SetDecimalSeparator("");  // nothing usable: back to the point
  EXPECT_EQ(calcUtils::FormatNumber(1234), "1.23K");
}

}  // namespace
}  // namespace ss::test
