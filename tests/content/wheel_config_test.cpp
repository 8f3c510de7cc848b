// config/wheel.json as the designer set reads it: the shipped table is accepted, a
// missing file falls back to the built-in table (the shipped one's values), and every
// broken field is refused with the file, the sector and the field named.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "content/ConfigLoader.h"
#include "platform/files/Files.h"

namespace ss::test {
namespace {

using nlohmann::json;

// Hands each test its own copy of the texts, so one can be dropped or rewritten without touching
// the others.
ConfigLoader::DesignerTexts Shipped() {
  ConfigLoader::DesignerTexts t;
  t.flavors = Files::ReadAssetText(ConfigLoader::kFlavorsFile);
  t.levels = Files::ReadAssetText(ConfigLoader::kLevelsFile);
  t.iceCreams = Files::ReadAssetText(ConfigLoader::kIceCreamsFile);
  t.dispenser = Files::ReadAssetText(ConfigLoader::kDispenserFile);
  t.levelsHuaweiSd = Files::ReadAssetText(ConfigLoader::kLevelsHuaweiSdFile);
  t.cones = Files::ReadAssetText(ConfigLoader::kConesFile);
  t.wheel = Files::ReadAssetText(ConfigLoader::kWheelFile);
  return t;
}

TEST(WheelConfig, TheShippedTableIsAcceptedAndTheBuiltInOneMatchesIt) {
  ConfigLoader::DesignerTexts texts = Shipped();
  ASSERT_TRUE(texts.wheel) << "config/wheel.json ships";
  DesignerDataResult shipped = ConfigLoader::ParseDesignerData(texts);
  ASSERT_TRUE(shipped.ok()) << shipped.Message();
  // Without a text for the wheel the parser uses its built-in table. The other texts stay the
  // same, so the two results can differ only in the wheel.
  texts.wheel.reset();
  DesignerDataResult builtIn = ConfigLoader::ParseDesignerData(texts);
  ASSERT_TRUE(builtIn.ok()) << builtIn.Message();
  const WheelTable& a = shipped.data().wheel;
  const WheelTable& b = builtIn.data().wheel;
  ASSERT_EQ(a.sectors.size(), b.sectors.size());
  for (std::size_t i = 0; i < a.sectors.size(); ++i) {
    // Compared exactly, with no tolerance. An edit to config/wheel.json therefore has to be
    // repeated in the built-in table, or this test fails.
    EXPECT_EQ(a.sectors[i].settings.Angel1, b.sectors[i].settings.Angel1);
    EXPECT_EQ(a.sectors[i].settings.Angel2, b.sectors[i].settings.Angel2);
    EXPECT_EQ(a.sectors[i].settings.Prop, b.sectors[i].settings.Prop);
    EXPECT_EQ(a.sectors[i].settings.RewardType, b.sectors[i].settings.RewardType);
    EXPECT_EQ(a.sectors[i].color, b.sectors[i].color);
  }
  EXPECT_EQ(a.rewardCount, b.rewardCount);
}

// One way to damage the table and the place the report must name. The record is empty when the
// fault belongs to the table as a whole and not to one sector.
struct Broken {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* record;
  const char* field;
};

// GoogleTest finds this by its name and argument type, and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }

class WheelConfigBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(WheelConfigBroken, IsRefusedNamingTheFileTheSectorAndTheField) {
  ConfigLoader::DesignerTexts texts = Shipped();
  json wheel = json::parse(*texts.wheel);
  // Damages the parsed table and not its text, so what reaches the parser is still valid JSON with
  // one thing wrong.
  GetParam().breakIt(wheel);
  texts.wheel = wheel.dump();
  DesignerDataResult r = ConfigLoader::ParseDesignerData(texts);
  ASSERT_FALSE(r.ok());
  // One broken field must give one problem, without further complaints about the sectors around
  // it.
  ASSERT_EQ(r.problems().size(), 1u) << r.Message();
  const ConfigProblem& p = r.problems()[0];
  EXPECT_EQ(p.file, ConfigLoader::kWheelFile);
  EXPECT_EQ(p.record, GetParam().record);
  EXPECT_EQ(p.field, GetParam().field);
}

// Several cases sit right at a limit. The thresholds before the fourth sector end at 60, so giving
// it 60 as well shows that equal is refused, not only falling; 101 is just above the top and 0
// just below the lowest useful value. The closing lambda turns each name into the test's suffix,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, WheelConfigBroken,
    ::testing::Values(
        Broken{"TwoSectors", [](json& w) { w["sectors"] = json::array({w["sectors"][0], w["sectors"][1]}); }, "", "sectors"},
        Broken{"ThresholdNotRising", [](json& w) { w["sectors"][3]["Prop"] = 60; }, "sectors[3]", "Prop"},
        Broken{"ThresholdAbove100", [](json& w) { w["sectors"][5]["Prop"] = 101; }, "sectors[5]", "Prop"},
        Broken{"ThresholdZero", [](json& w) { w["sectors"][0]["Prop"] = 0; }, "sectors[0]", "Prop"},
        Broken{"RangeReversed", [](json& w) { w["sectors"][1]["Angel2"] = 60; }, "sectors[1]", "Angel2"},
        Broken{"AngleBeyondATurn", [](json& w) { w["sectors"][5]["Angel2"] = 400; }, "sectors[5]", "Angel2"},
        Broken{"RangesOverlap", [](json& w) { w["sectors"][1]["Angel1"] = 50; }, "sectors[1]", "Angel1"},
        Broken{"UnknownPrize", [](json& w) { w["sectors"][4]["RewardType"] = 6; }, "sectors[4]", "RewardType"},
        Broken{"PrizeNotANumber", [](json& w) { w["sectors"][4]["RewardType"] = "gems"; }, "sectors[4]",
               "RewardType"},
        Broken{"NoColour", [](json& w) { w["sectors"][2].erase("color"); }, "sectors[2]", "color"},
        Broken{"BadColour", [](json& w) { w["sectors"][2]["color"] = "#12"; }, "sectors[2]", "color"},
        Broken{"AmountMissing", [](json& w) { w["rewardCount"].erase(5); }, "", "rewardCount"},
        Broken{"NoGems", [](json& w) { w["rewardCount"][1] = 0; }, "", "rewardCount[1]"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return info.param.name; });

}  // namespace
}  // namespace ss::test
