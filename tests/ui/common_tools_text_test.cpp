// The conversions and their log lines, the day comparisons, the time texts, the curve
// point, rich text, random texts and the asset reader's refusal of paths that leave the
// asset directory.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"
#include "ui/CommonTools.h"

namespace ss::test {
namespace {

// The string helpers, day and time arithmetic, curve maths, random texts and asset reader are
// checked mostly by walking tables of hand-worked cases. Where a helper reports bad input through
// the log, a LogCapture stands around the call and is queried afterwards for text and level. Table
// loops make a new capture for each case, so a line logged by one row can't satisfy or spoil the
// next. The asset test also swaps the process-wide asset directory and has to put it back before
// it ends.
TEST(CommonToolsConversions, IntAndFloatLogAndGiveZeroOnBadText) {
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
    bool intError, floatError;
  };
  // Spaces around a number are accepted, but one between sign and digit is not. The int conversion
  // takes whole numbers only, so "2.5" and "1e3" give 0 with an error while the float conversion
  // reads them. "99999999999" is beyond a 32-bit int and is refused rather than wrapped.
  const Case cases[] = {
      {"42", 42, 42, false, false},       {"-7", -7, -7, false, false},     {" 13 ", 13, 13, false, false},
      {"+5", 5, 5, false, false},         {"2.5", 0, 2.5f, true, false},    {"", 0, 0, true, true},
      {"abc", 0, 0, true, true},          {"12x", 0, 0, true, true},        {"99999999999", 0, 1e11f, true, false},
      {"1e3", 0, 1000, true, false},      {"- 1", 0, 0, true, true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(CommonTools::StringConverInt(c.text), c.asInt) << c.text;
    EXPECT_EQ(log.Contains("string can't convert to int", LogLevel::Error), c.intError) << c.text;
    EXPECT_FLOAT_EQ(CommonTools::StringConverFloat(c.text), c.asFloat) << c.text;
    EXPECT_EQ(log.Contains("string can't convert to float", LogLevel::Error), c.floatError) << c.text;
  }
}

// Unlike the number conversions, this one does not trim: a single space before or after the word
// makes it false.
TEST(CommonToolsConversions, BoolIsTrueOnlyForTheWordInAnyCase) {
  const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true}, {"tRuE", true}, {" true", false},
                                                {"true ", false}, {"1", false}, {"yes", false}, {"", false}};
  for (auto [text, want] : cases) EXPECT_EQ(CommonTools::StringConverBool(text), want) << '"' << text << '"';
}

enum class Flavour { Vanilla, Chocolate };

TEST(CommonToolsConversions, EnumMatchesNamesIgnoringCase) {
  static constexpr std::pair<std::string_view, Flavour> kNames[] = {{"Vanilla", Flavour::Vanilla},
                                                                     {"Chocolate", Flavour::Chocolate}};
  LogCapture log;
  EXPECT_EQ(CommonTools::StringConvertEnum<Flavour>("chocolate", kNames), Flavour::Chocolate);
  EXPECT_EQ(CommonTools::StringConvertEnum<Flavour>("VANILLA", kNames), Flavour::Vanilla);
  // Checked before the unknown name is tried, because the capture keeps collecting and "Mint" adds
  // an error.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(CommonTools::StringConvertEnum<Flavour>("Mint", kNames), std::nullopt);
  EXPECT_TRUE(log.Contains("\"Mint\" is not a member", LogLevel::Error));
}

TEST(CommonToolsConversions, SplitIntBySign) {
  struct Case {
    const char* text;
    char sign;
    std::optional<std::vector<int>> want;
    const char* line;  // expected log line, "" for none
    LogLevel level;
  };
  // A text without the sign is a warning, even when it is a plain number such as "12"; a piece
  // that isn't an int is an error. Both give nullopt, with no partial list. The error line is the
  // piece followed directly by the message, so the empty piece in "1,,3" leaves the message alone.
  const Case cases[] = {
      {"1,2,3", ',', std::vector<int>{1, 2, 3}, "", LogLevel::Info},
      {"4|-5", '|', std::vector<int>{4, -5}, "", LogLevel::Info},
      {"1,2,x", ',', std::nullopt, "xcan't parse to int", LogLevel::Error},
      {"1,,3", ',', std::nullopt, "can't parse to int", LogLevel::Error},
      {"12", ',', std::nullopt, "check the sign", LogLevel::Warning},
      {"", ',', std::nullopt, "check the sign", LogLevel::Warning},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(CommonTools::SplitIntBySign(c.text, c.sign), c.want) << c.text;
    // With no line expected, the log must be empty at every level, not merely free of errors.
    if (*c.line)
      EXPECT_TRUE(log.Contains(c.line, c.level)) << c.text;
    else
      EXPECT_EQ(log.records().size(), 0u) << c.text;
  }
  // The line names the first bad piece only.
  LogCapture log;
  CommonTools::SplitIntBySign("a,b", ',');
  EXPECT_TRUE(log.Contains("acan't parse to int"));
  EXPECT_FALSE(log.Contains("bcan't parse to int"));
}

TEST(CommonToolsDays, NewDayNeedsAFullDaySameDayNeedsTheCalendarDay) {
  struct Case {
    const char* name;
    DateTime before, after;
    bool sameDay, newDay;
    double hours;
  };
  // The two questions are independent: same day compares calendar dates, new day needs at least 24
  // elapsed hours. So 23:00 to 01:00 is neither, and a clock set back gives negative hours and no
  // new day, even when the date differs.
  const Case cases[] = {
      {"across midnight, two hours", DateTime::FromCivil(2026, 3, 9, 23), DateTime::FromCivil(2026, 3, 10, 1), false,
       false, 2},
      {"10:00 to 10:00 the next day", DateTime::FromCivil(2026, 3, 9, 10), DateTime::FromCivil(2026, 3, 10, 10),
       false, true, 24},
      {"a minute short of a day", DateTime::FromCivil(2026, 3, 9, 10), DateTime::FromCivil(2026, 3, 10, 9, 59),
       false, false, 23 + 59 / 60.0},
      {"over a month end", DateTime::FromCivil(2026, 1, 31, 20), DateTime::FromCivil(2026, 2, 1, 21), false, true,
       25},
      {"over a year end, same hour", DateTime::FromCivil(2026, 12, 31, 8), DateTime::FromCivil(2027, 1, 1, 8), false,
       true, 24},
      {"a leap day", DateTime::FromCivil(2028, 2, 28, 12), DateTime::FromCivil(2028, 2, 29, 11), false, false, 23},
      {"same day, morning to night", DateTime::FromCivil(2026, 5, 5, 0), DateTime::FromCivil(2026, 5, 5, 23, 59),
       true, false, 23 + 59 / 60.0},
      {"clock set back two days", DateTime::FromCivil(2026, 5, 7, 9), DateTime::FromCivil(2026, 5, 5, 9), false,
       false, -48},
      {"clock set back within the day", DateTime::FromCivil(2026, 5, 5, 9), DateTime::FromCivil(2026, 5, 5, 8), true,
       false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommonTools::IsSameDay(c.before, c.after), c.sameDay) << c.name;
    EXPECT_EQ(CommonTools::IsNewDay(c.before, c.after), c.newDay) << c.name;
    // The hours are signed, after minus before: 9:00 to 8:00 is -1. The tolerance is for fractions
    // such as 59/60 that have no exact binary form.
    EXPECT_NEAR(CommonTools::InverseHours(c.before, c.after), c.hours, 1e-9) << c.name;
  }
}

TEST(CommonToolsTime, TimeTexts) {
  struct Case {
    double seconds;
    bool hasHour;
    const char* want;
  };
  // Fractions of a second are cut, not rounded, and negative times show as zero. Without the hour
  // field whole hours are dropped instead of carried into minutes, so 3600 reads 00:00. With it,
  // hours may outgrow two digits: 360000 / 3600 = 100.
  const Case cases[] = {
      {59.6, false, "00:59"},     {3725, true, "01:02:05"},  {0, false, "00:00"},      {0, true, "00:00:00"},
      {60, false, "01:00"},       {3599.99, false, "59:59"}, {3600, false, "00:00"},   {3600, true, "01:00:00"},
      {360000, true, "100:00:00"}, {-5, false, "00:00"},     {86399, true, "23:59:59"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommonTools::FloatToTimeFormat(c.seconds, c.hasHour), c.want) << c.seconds << " " << c.hasHour;
}

TEST(CommonToolsMaths, AccelerationAndCurvePoint) {
  // From 2 to 6 over 4: (36 - 4) / 8.
  EXPECT_FLOAT_EQ(CommonTools::GetAcceleratedSpeed(2, 6, 4), 4);
  // Slowing down gives a negative result: (4 - 36) / 8 = -4.
  EXPECT_FLOAT_EQ(CommonTools::GetAcceleratedSpeed(6, 2, 4), -4);
  const Vector3 p0{0, 0, 0}, p1{2, 4, 0}, p2{4, 0, 2};
  struct Case {
    float t;
    Vector3 want;
  };
  // A quadratic Bezier with t clamped to 0..1, so 1.5 lands on p2 and -1 on p0. At 0.5 the weights
  // are 0.25, 0.5 and 0.25: x = 0.5 × 2 + 0.25 × 4 = 2, y = 0.5 × 4 = 2, z = 0.25 × 2 = 0.5.
  const Case cases[] = {{0, p0}, {1, p2}, {1.5f, p2}, {-1, p0}, {0.5f, {2, 2, 0.5f}}, {0.25f, {1, 1.5f, 0.125f}}};
  for (const Case& c : cases) {
    Vector3 p = CommonTools::GetPoint(p0, p1, p2, c.t);
    EXPECT_NEAR(p.x, c.want.x, 1e-6) << c.t;
    EXPECT_NEAR(p.y, c.want.y, 1e-6) << c.t;
    EXPECT_NEAR(p.z, c.want.z, 1e-6) << c.t;
  }
}

TEST(CommonToolsText, ColourTextLogAndNullReference) {
  // Each channel becomes two hex digits: 0.5 × 255 = 127.5 rounds up to 128, which is 80. Alpha is
  // left out, and the tag carries no # before the digits.
  EXPECT_EQ(CommonTools::ShowColorStr("hi", Color(1, 0.5f, 0, 0.2f)), "<color=FF8000>hi</color>");
  LogCapture log;
  CommonTools::Log("ready", Color::red());
  EXPECT_TRUE(log.Contains("======> Radevur ready", LogLevel::Info));
  const int* none = nullptr;
  const int one = 1;
  CommonTools::ShowNullRefErrorLogs(&one, "count");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  CommonTools::ShowNullRefErrorLogs(none, "count");
  EXPECT_TRUE(log.Contains("int count is null", LogLevel::Error));
}

TEST(CommonToolsRandom, DrawsFromTheWholeAlphabetOnly) {
  std::set<char> digits, letters, custom;
  // Enough draws that a missing character means it can't be drawn, not bad luck: 2400 digits over
  // 10 values, 3200 letters over 52.
  for (int i = 0; i < 400; ++i) {
    for (char c : CommonTools::RandomNumbers(6)) digits.insert(c);
    for (char c : CommonTools::RandomString(8)) letters.insert(c);
    for (char c : CommonTools::GetRandomString(3, false, false, false, false, "xy")) custom.insert(c);
  }
  EXPECT_EQ(digits, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  EXPECT_EQ(letters.size(), 52u);
  // The count alone would not say which characters were drawn; the last letter of each case is
  // where a range one too short would show.
  EXPECT_TRUE(letters.count('z') && letters.count('Z'));
  EXPECT_EQ(custom, (std::set<char>{'x', 'y'}));
  EXPECT_EQ(CommonTools::RandomString(0), "");
  EXPECT_EQ(CommonTools::RandomString(-3), "");
  std::set<char> marks;
  for (int i = 0; i < 200; ++i)
    for (char c : CommonTools::GetRandomString(16, false, false, false, true, {})) marks.insert(c);
  // ASCII has 94 visible characters; taking away 52 letters and 10 digits leaves 32 marks.
  EXPECT_EQ(marks.size(), 32u);
  for (char c : marks) EXPECT_TRUE(std::ispunct(static_cast<unsigned char>(c))) << c;
  // Entropy-seeded: two texts made back to back differ.
  EXPECT_NE(CommonTools::RandomString(24), CommonTools::RandomString(24));
  LogCapture log;
  // With every character class off and no custom characters there is nothing to draw from, so the
  // result is empty and exactly one error is logged.
  EXPECT_EQ(CommonTools::GetRandomString(4, false, false, false, false, {}), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(CommonToolsAssets, ReadsInsideTheAssetDirectoryAndRefusesTheRest) {
  TempDir root;
  const std::string assets = (root.path() / "assets").string();
  Files::CreateDirectory(assets + "/sub");
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything reads it.
  std::ofstream(assets + "/note.txt") << "inside";
  std::ofstream(assets + "/sub/deep.txt") << "deeper";
  // A real file just outside the asset directory: an empty result for it then means the path was
  // refused, not that nothing was there.
  std::ofstream((root.path() / "secret.txt").string()) << "outside";
  const std::string before = Files::AssetDir();
  Files::SetAssetDir(assets);
  struct Case {
    std::string path;
    std::string want;
  };
  // The doubled slash is refused although a file of that name exists in the folder. No file
  // written here is empty, so an empty want can stand for failure and also decides whether an
  // error must be logged.
  const Case cases[] = {
      {"note.txt", "inside"},
      {"sub/deep.txt", "deeper"},
      {"../secret.txt", ""},
      {"sub/../../secret.txt", ""},
      {(root.path() / "secret.txt").string(), ""},
      {"sub//deep.txt", ""},
      {"missing.txt", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(CommonTools::GetStrFromStreamAsset(c.path), c.want) << c.path;
    EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.want.empty()) << c.path;
  }
  // The asset directory outlives this test, so later tests would read from the deleted temporary
  // folder without this. The loop uses EXPECT rather than ASSERT, which would return before
  // reaching it.
  Files::SetAssetDir(before);
}

TEST(CommonToolsLists, CopyIsNewButSharesElements) {
  int a = 1, b = 2;
  std::vector<int*> list{&a, &b};
  auto copy = CommonTools::CopyList(list);
  EXPECT_EQ(copy, list);
  // Shrinking the copy must leave the source at two entries, while the pointers left in it still
  // lead to the same ints.
  copy.pop_back();
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(copy[0], &a);
}

}  // namespace
}  // namespace ss::test
