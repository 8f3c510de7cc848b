// The designer data: the shipped files load and hold together; broken text is reported.
#include <gtest/gtest.h>

#include "content/ConfigLoader.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

// The files refer to each other by position: a level's flavors index flavorData and its
// iceCreamType indexes iceCreamData, so removing or reordering entries in one file can break
// another.
TEST(ConfigLoader, ShippedDataHoldsTogether) {
  auto flavors = ConfigLoader::LoadFlavors();
  auto levels = ConfigLoader::LoadLevels();
  auto shapes = ConfigLoader::LoadIceCreams();
  ASSERT_TRUE(flavors && levels && shapes);
  ASSERT_GE(flavors->flavorData.size(), 3u);
  ASSERT_FALSE(levels->levelData.empty());
  for (auto& l : levels->levelData) {
    // Fatal checks, because the loop below indexes both lists at 0, 1 and 2.
    ASSERT_EQ(l.flavors.size(), 3u);
    ASSERT_EQ(l.flavorTargets->size(), 3u);
    int scored = 0;
    for (std::size_t tap = 0; tap < 3; ++tap) {
      // The cast turns a negative index into a huge one, so this single comparison rejects both
      // ends of the range: -1 fails just as an index equal to the size does.
      EXPECT_LT(static_cast<std::size_t>(l.flavors[tap]), flavors->flavorData.size());
      // Adds 1 for each target above zero, so targets of 5, 0, 0 give 1 and pass, while 0, 0, 0
      // fails.
      scored += (*l.flavorTargets)[tap] > 0;
    }
    EXPECT_GT(scored, 0) << "a level needs a scored tap, or its percentage divides by zero";
    ASSERT_LT(static_cast<std::size_t>(l.iceCreamType), shapes->iceCreamData.size());
  }
  // Distinct cream colours, so two flavours never read as one.
  for (std::size_t i = 0; i < flavors->flavorData.size(); ++i)
    for (std::size_t j = i + 1; j < flavors->flavorData.size(); ++j)
      EXPECT_NE(flavors->flavorData[i].creamColor, flavors->flavorData[j].creamColor);
  // Stacks narrow to a point and never reach the axis: a radius at or below zero would
  // put the tap on the far side of the axis every other frame.
  for (auto& s : shapes->iceCreamData) {
    auto& r = *s.stackRadii;
    ASSERT_GE(r.size(), 2u);
    // Equal neighbours are allowed, so a stack may hold its width for a while; the next check
    // still makes it narrow overall, a first radius of 2 needing a last one below 0.5.
    for (std::size_t i = 1; i < r.size(); ++i) EXPECT_LE(r[i], r[i - 1]);
    EXPECT_LT(r.back(), r.front() * 0.25f);
    EXPECT_GT(r.back(), 0.0f);
  }
  DispenserTuning t = ConfigLoader::LoadDispenser();
  EXPECT_GT(t.height, 0.0f);
  EXPECT_GT(t.thickness, 0.0f);
  EXPECT_GT(t.rotationSpeed, 0.0f);
  // The arm starts at the first shape's widest ring, so the two values must be changed together
  // although they are loaded separately.
  EXPECT_FLOAT_EQ(t.armRadius, shapes->iceCreamData[0].stackRadii->front());
}

TEST(ConfigLoader, ReadsColoursAsHexOrChannels) {
  // Covers three spellings: eight hex digits carry their own alpha, six get FF, and three channels
  // get alpha 1. The leading # is optional.
  auto cfg = ConfigLoader::ParseFlavors(R"({"flavorData": [
    {"flavorName": "A", "flavorNameCN": "甲", "creamColor": "#FF000080", "tapColor": [0, 0.5, 1],
     "tapBtnColor": "00FF00"}]})");
  ASSERT_TRUE(cfg);
  ASSERT_EQ(cfg->flavorData.size(), 1u);
  EXPECT_EQ(cfg->flavorData[0].creamColor.ToHex(), "FF000080");
  EXPECT_EQ(cfg->flavorData[0].tapColor, Color(0, 0.5f, 1, 1));
  EXPECT_EQ(cfg->flavorData[0].tapBtnColor.ToHex(), "00FF00FF");
  EXPECT_EQ(cfg->flavorData[0].flavorNameCN, "甲");
}

TEST(ConfigLoader, BrokenDataIsReportedWithWhereItIs) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{not json", "not a JSON object"},
      {R"({"levelData": [{"flavors": [0, 1], "flavorTargets": [1], "iceCreamType": 0}]})", "levelData[0]"},
      {R"({"levelData": [{"flavors": [0], "flavorTargets": [1]}]})", "\"iceCreamType\""},
      {R"({"levelData": [{"flavors": "x", "flavorTargets": [1], "iceCreamType": 0}]})", "wrong type"},
  };
  for (auto& c : cases) {
    // A fresh capture for each case, so an earlier case's message cannot satisfy a later check.
    LogCapture log;
    EXPECT_EQ(ConfigLoader::ParseLevels(c.text, "levels.json"), nullptr) << c.text;
    EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.text;
    EXPECT_TRUE(log.Contains("levels.json", LogLevel::Error)) << c.text;
  }
  LogCapture log;
  EXPECT_EQ(ConfigLoader::ParseFlavors(R"({"flavorData": [{"creamColor": "zz"}]})"), nullptr);
  EXPECT_TRUE(log.Contains("flavorData[0]", LogLevel::Error));
  EXPECT_EQ(ConfigLoader::ParseIceCreams(R"({"iceCreamData": [{"stackRadii": []}]})"), nullptr);
  EXPECT_FALSE(ConfigLoader::ParseDispenser(R"({"height": 1})").has_value());
}

TEST(ConfigLoader, TargetsAreSharedWithCopiesOfTheLevel) {
  auto cfg = ConfigLoader::ParseLevels(R"({"levelData": [{"flavors": [0], "flavorTargets": [5], "iceCreamType": 0}]})");
  ASSERT_TRUE(cfg);
  // The copy duplicates the pointer to the targets, not the list, so a write through either level
  // shows in both.
  levelData copy = cfg->levelData[0];
  (*copy.flavorTargets)[0] = 7;
  EXPECT_EQ((*cfg->levelData[0].flavorTargets)[0], 7);
}

}  // namespace
}  // namespace ss
