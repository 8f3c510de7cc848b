// The designer data are checked as a whole when they load: every problem is named by
// file, record and field, and data with any problem are refused, never half used.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ConfigLoader.h"
#include "content/ConfigValidator.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

using nlohmann::json;

// A small but complete set of designer files that passes every check: levels 3 to 20
// repeat the first two, 21 to 30 the same with their targets reversed; the "huaweisd"
// set holds the levels whose target models that channel shows (models 0–9 and 20–29
// swapped), and the 36 cones differ by their rim.
json GoodData() {
  // Only two levels are written out; the rest, the "huaweisd" set and the cones are built below.
  // Colours come both as hex text and as arrays of three or four channels, so the fixture covers
  // each notation. The arm radius 3.44 equals the widest stack radius, the first of "swirl", so a
  // slightly shorter arm is already a fault.
  json d = json::parse(R"({
    "flavors": {"flavorData": [
      {"flavorName": "Vanilla", "flavorNameCN": "香草", "creamColor": "#FFF3D6", "tapColor": "#D9C49A",
       "tapBtnColor": "#FFD25E"},
      {"flavorName": "Strawberry", "flavorNameCN": "草莓", "creamColor": "#FF9EB5", "tapColor": [0.8, 0.4, 0.5],
       "tapBtnColor": "#FF4F7B"},
      {"flavorName": "Chocolate", "flavorNameCN": "巧克力", "creamColor": "#8D5A3B", "tapColor": "#5E3A25",
       "tapBtnColor": "#A0522D"},
      {"flavorName": "Matcha", "flavorNameCN": "抹茶", "creamColor": "#B5D99C", "tapColor": "#7FA56B",
       "tapBtnColor": [0.5, 0.8, 0.4, 1]}]},
    "levels": {"levelData": [
      {"flavors": [2, 0, 1], "flavorTargets": [150, 150, 500], "iceCreamType": 0},
      {"flavors": [3, 1, 0], "flavorTargets": [0, 200, 100], "iceCreamType": 1}]},
    "iceCreams": {"iceCreamData": [
      {"name": "swirl", "stackRadii": [3.44, 3.32, 2.0, 0.24]},
      {"name": "tower", "stackRadii": [2.0, 2.0, 1.5, 1.0]}]},
    "dispenser": {"height": 11.0, "thickness": 1.0, "rotationSpeed": 240.0, "pourGravity": 1.0,
                  "pourInitialSpeed": 100.0, "armRadius": 3.44, "allowRotation": false}
  })");
  // A reference into d, so the levels pushed below land in the fixture itself.
  json& levels = d["levels"]["levelData"];
  // Even indices repeat level 1 and odd ones level 2, up to 30 levels in all.
  for (int i = 2; i < 30; ++i) {
    // A copy, because the reversal below must not touch the first two levels, and because growing
    // the array may move its elements.
    json l = levels[i % 2];
    // Reversing turns 150, 150, 500 into 500, 150, 150 and 0, 200, 100 into 100, 200, 0. Levels k
    // and k + 20 have the same parity, so they share flavours and shape and differ in their
    // targets alone. That difference is what lets a test tell a swapped set from an unswapped one.
    if (i >= 20) std::reverse(l["flavorTargets"].begin(), l["flavorTargets"].end());
    levels.push_back(l);
  }
  json channel = json::array();
  // Entry k is the designed level whose model the channel shows at k: entry 0 copies index 20 with
  // targets 500, 150, 150, while entry 15 copies index 15.
  for (int k = 0; k < 30; ++k) channel.push_back(levels[HuaweiSdModelLevel(k)]);
  d["levelsHuaweiSd"]["levelData"] = channel;
  json cones = json::array();
  for (int i = 0; i < 36; ++i)
    cones.push_back({{"coneName", "cone " + std::to_string(i)},
                     {"coneNameCN", "蛋筒" + std::to_string(i)},
                     {"tier", i / 9},
                     {"waferColor", "#F5C780"},
                     {"patternColor", "#C78C4D"},
                     {"rimColor", {i / 36.0, 0.5, 0.5}}});
  // Tier i / 9 is an integer division, so cones 0 to 8 get tier 0 and cones 27 to 35 tier 3. Red
  // in the rim runs from 0 to 35/36, which stays within the channel range and is different for
  // each cone; wafer and pattern colour are the same for all of them.
  d["cones"]["coneData"] = cones;
  return d;
}

// A key removed from the fixture is a file that is absent.
ConfigLoader::DesignerTexts Texts(const json& d) {
  // Turns one top-level key into the text of its file. The key is looked for first because
  // operator[] on a const json must not be asked for a missing key.
  auto text = [&](const char* key) -> std::optional<std::string> {
    if (!d.contains(key)) return std::nullopt;
    // A value that is itself a string is handed over as it stands, which lets a case supply text
    // that is not valid JSON; dump() would only ever give well-formed text.
    return d[key].is_string() ? d[key].get<std::string>() : d[key].dump();
  };
  // The texts are matched to the files by position alone, so this order has to follow the members
  // of DesignerTexts; a swapped pair would still compile.
  return {text("flavors"), text("levels"), text("iceCreams"), text("dispenser"), text("levelsHuaweiSd"), text("cones")};
}

// The place a problem is expected at. An empty record means the problem belongs to no single
// record, and an empty field means it concerns the record or the file as a whole.
struct Where {
  const char* file;
  const char* record;
  const char* field;
};

// One way to break the good data, together with the complete list of problems it must give.
struct BrokenCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold
  // nothing but letters, digits and underscores.
  const char* name;
  // Edits a fresh GoodData() in place, so cases cannot influence one another.
  std::function<void(json&)> breakIt;
  std::vector<Where> problems;  // exactly these, in this order
};

// GoogleTest finds this overload through the namespace of its argument and prints the case's name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Short names for the loader's own file constants, so the table follows if a file is renamed
// there.
constexpr const char* kF = ConfigLoader::kFlavorsFile;
constexpr const char* kL = ConfigLoader::kLevelsFile;
constexpr const char* kS = ConfigLoader::kIceCreamsFile;
constexpr const char* kD = ConfigLoader::kDispenserFile;
constexpr const char* kH = ConfigLoader::kLevelsHuaweiSdFile;
constexpr const char* kC = ConfigLoader::kConesFile;

// Since the problem lists are exact, a row also proves that its fault brings no follow-on reports.
// In the record texts the bracketed index counts from 0 and the level number from 1, so
// levelData[0] is level 1. Outline points are pairs of width, where 1 is the rim's, and depth,
// where 1 is the tip and 0 the rim; a valid outline therefore runs from depth 1 to the point 1, 0.
const BrokenCase kBroken[] = {
    // Indices from one file into another.
    {"FlavourPastTheList",
     [](json& d) { d["levels"]["levelData"][0]["flavors"][1] = 4; },
     {{kL, "levelData[0] (level 1)", "flavors[1]"}}},
    {"NegativeFlavour",
     [](json& d) { d["levels"]["levelData"][1]["flavors"][0] = -1; },
     {{kL, "levelData[1] (level 2)", "flavors[0]"}}},
    {"ShapePastTheList",
     [](json& d) { d["levels"]["levelData"][0]["iceCreamType"] = 2; },
     {{kL, "levelData[0] (level 1)", "iceCreamType"}}},
    // Counts that must match the taps.
    {"FewerFlavoursThanTaps",
     [](json& d) {
       // Both lists are cut to two entries, so they agree with each other and the sum is still
       // 200. Each is nevertheless reported, because each is held against the number of taps.
       d["levels"]["levelData"][1]["flavors"] = {3, 1};
       d["levels"]["levelData"][1]["flavorTargets"] = {0, 200};
     },
     {{kL, "levelData[1] (level 2)", "flavors"}, {kL, "levelData[1] (level 2)", "flavorTargets"}}},
    {"FlavoursAndTargetsDisagree",
     [](json& d) {
       // The three flavours stay, so only the targets are named; their sum of 300 keeps the check
       // for a zero sum out of this case.
       d["levels"]["levelData"][0]["flavorTargets"] = {150, 150};
     },
     {{kL, "levelData[0] (level 1)", "flavorTargets"}}},
    // Targets: the match percentage divides by their sum.
    {"NoTargetAboveZero",
     [](json& d) {
       // The length is right and no entry is negative, so only the sum of 0 is at fault and the
       // list is named as a whole. A single 0 is allowed, as level 2 of the good data shows.
       d["levels"]["levelData"][1]["flavorTargets"] = {0, 0, 0};
     },
     {{kL, "levelData[1] (level 2)", "flavorTargets"}}},
    {"NegativeTarget",
     [](json& d) { d["levels"]["levelData"][0]["flavorTargets"][2] = -5; },
     {{kL, "levelData[0] (level 1)", "flavorTargets[2]"}}},
    {"NoLevels", [](json& d) { d["levels"]["levelData"] = json::array(); }, {{kL, "", "levelData"}}},
    // Shapes.
    {"OneStackRadius",
     [](json& d) { d["iceCreams"]["iceCreamData"][1]["stackRadii"] = {2.0}; },
     {{kS, "iceCreamData[1] \"tower\"", "stackRadii"}}},
    {"NoStackRadii",
     [](json& d) { d["iceCreams"]["iceCreamData"][1]["stackRadii"] = json::array(); },
     {{kS, "iceCreamData[1] \"tower\"", "stackRadii"}}},
    {"ZeroStackRadius",
     [](json& d) { d["iceCreams"]["iceCreamData"][0]["stackRadii"][3] = 0; },
     {{kS, "iceCreamData[0] \"swirl\"", "stackRadii[3]"}}},
    // Flavours.
    {"ColourChannelAboveOne",
     [](json& d) {
       // Channels run from 0 to 1. One bad channel names the colour field, not an index inside it,
       // unlike the lists of flavours, targets and radii.
       d["flavors"]["flavorData"][2]["tapColor"] = {1.2, 0, 0};
     },
     {{kF, "flavorData[2] \"Chocolate\"", "tapColor"}}},
    {"SameCreamColourTwice",
     [](json& d) { d["flavors"]["flavorData"][3]["creamColor"] = "#fff3d6"; },
     {{kF, "flavorData[3] \"Matcha\"", "creamColor"}}},
    {"EmptyName",
     [](json& d) { d["flavors"]["flavorData"][1]["flavorNameCN"] = ""; },
     {{kF, "flavorData[1] \"Strawberry\"", "flavorNameCN"}}},
    {"NotAColour",
     [](json& d) { d["flavors"]["flavorData"][0]["creamColor"] = "#12"; },
     {{kF, "flavorData[0] \"Vanilla\"", "creamColor"}}},
    {"MissingField",
     [](json& d) { d["flavors"]["flavorData"][0].erase("tapBtnColor"); },
     {{kF, "flavorData[0] \"Vanilla\"", "tapBtnColor"}}},
    // Dispenser tuning.
    {"ZeroThickness", [](json& d) { d["dispenser"]["thickness"] = 0; }, {{kD, "", "thickness"}}},
    {"NegativeRotationSpeed", [](json& d) { d["dispenser"]["rotationSpeed"] = -240; }, {{kD, "", "rotationSpeed"}}},
    {"HeightBeyondFloat", [](json& d) { d["dispenser"]["height"] = 1e39; }, {{kD, "", "height"}}},
    {"NegativeGravity", [](json& d) { d["dispenser"]["pourGravity"] = -1; }, {{kD, "", "pourGravity"}}},
    {"ArmCrossesTheAxis", [](json& d) { d["dispenser"]["armRadius"] = 3.0; }, {{kD, "", "armRadius"}}},
    {"BuiltInArmTooShortForTheShapes",
     [](json& d) { d.erase("dispenser"); },
     // Once per shape a level pours.
     {{kD, "built-in values (the file is absent)", "armRadius"},
      {kD, "built-in values (the file is absent)", "armRadius"}}},
    // Types and structure.
    {"IndexAsText",
     [](json& d) { d["levels"]["levelData"][0]["iceCreamType"] = "0"; },
     {{kL, "levelData[0] (level 1)", "iceCreamType"}}},
    {"FractionalIndex",
     [](json& d) { d["levels"]["levelData"][0]["flavors"][0] = 1.5; },
     {{kL, "levelData[0] (level 1)", "flavors[0]"}}},
    {"RecordNotAnObject", [](json& d) { d["levels"]["levelData"][1] = 7; }, {{kL, "levelData[1] (level 2)", ""}}},
    // The "huaweisd" set: its level k shows the model of designed level 20 + k (k < 10),
    // k − 20 (20 ≤ k < 30) or k, and must pour what that model shows.
    {"HuaweiSdPoursOtherFlavoursThanItsModel",
     [](json& d) { d["levelsHuaweiSd"]["levelData"][0]["flavors"][0] = 3; },
     {{kH, "levelData[0] (level 1)", "flavors"}}},
    {"HuaweiSdPoursAnotherShapeThanItsModel",
     [](json& d) { d["levelsHuaweiSd"]["levelData"][21]["iceCreamType"] = 0; },
     {{kH, "levelData[21] (level 22)", "iceCreamType"}}},
    {"HuaweiSdTargetsOutOfTheModelsProportions",
     [](json& d) {
       // Entry 15 shows its own designed level, whose targets are 0, 200, 100. The last two taps
       // go from 2 : 1 to 4 : 1, while flavours and shape still agree with the model.
       d["levelsHuaweiSd"]["levelData"][15]["flavorTargets"] = {0, 200, 50};
     },
     {{kH, "levelData[15] (level 16)", "flavorTargets"}}},
    {"HuaweiSdTooFewLevels", [](json& d) { d["levelsHuaweiSd"]["levelData"].erase(29); }, {{kH, "", "levelData"}}},
    {"HuaweiSdMoreLevelsThanModels",
     [](json& d) { d["levelsHuaweiSd"]["levelData"].push_back(d["levels"]["levelData"][0]); },
     {{kH, "", "levelData"}}},
    {"HuaweiSdFlavourPastTheList",
     // Its own problem, not also a mismatch with the model.
     [](json& d) { d["levelsHuaweiSd"]["levelData"][3]["flavors"][1] = 9; },
     {{kH, "levelData[3] (level 4)", "flavors[1]"}}},
    // Cones: 36 in four tiers of nine, each recognisable.
    {"ThirtyFiveCones", [](json& d) { d["cones"]["coneData"].erase(35); }, {{kC, "", "coneData"}}},
    {"ConeInAnotherTiersPage",
     [](json& d) { d["cones"]["coneData"][10]["tier"] = 0; },
     {{kC, "coneData[10] \"cone 10\"", "tier"}}},
    {"TwoConesLookTheSame",
     [](json& d) { d["cones"]["coneData"][20]["rimColor"] = d["cones"]["coneData"][19]["rimColor"]; },
     {{kC, "coneData[20] \"cone 20\"", ""}}},
    {"ConeWithoutItsChineseName",
     [](json& d) { d["cones"]["coneData"][0]["coneNameCN"] = ""; },
     {{kC, "coneData[0] \"cone 0\"", "coneNameCN"}}},
    {"ConeColourChannelAboveOne",
     [](json& d) {
       // The whole number 2 is read on the same scale from 0 to 1, not as a step out of 255.
       d["cones"]["coneData"][5]["patternColor"] = {2, 0, 0};
     },
     {{kC, "coneData[5] \"cone 5\"", "patternColor"}}},
    {"ConeTierAsText",
     [](json& d) { d["cones"]["coneData"][5]["tier"] = "0"; },
     {{kC, "coneData[5] \"cone 5\"", "tier"}}},
    // Cone designs: names the cone model knows, outlines that keep the rim and the tip
    // where the cream and the holder expect them, and trimmings within their bounds.
    {"UnknownPattern",
     [](json& d) { d["cones"]["coneData"][3]["pattern"] = "tartan"; },
     {{kC, "coneData[3] \"cone 3\"", "pattern"}}},
    {"UnknownRim", [](json& d) { d["cones"]["coneData"][3]["rim"] = "frilly"; }, {{kC, "coneData[3] \"cone 3\"", "rim"}}},
    {"UnknownProfile",
     [](json& d) { d["cones"]["coneData"][4]["profile"] = "vase"; },
     {{kC, "coneData[4] \"cone 4\"", "profile"}}},
    {"ProfileEndsBelowTheRim",
     [](json& d) { d["cones"]["profiles"]["cup"] = json::parse("[[0, 1], [0.6, 1], [0.9, 0.1]]"); },
     {{kC, "profiles \"cup\"", "points[2]"}}},
    {"ProfileStartsAboveTheTip",
     [](json& d) { d["cones"]["profiles"]["cup"] = json::parse("[[0, 0.8], [1, 0]]"); },
     {{kC, "profiles \"cup\"", "points[0]"}}},
    {"ProfileGoesDownAgain",
     [](json& d) { d["cones"]["profiles"]["cup"] = json::parse("[[0, 1], [0.5, 0.3], [0.7, 0.6], [1, 0]]"); },
     {{kC, "profiles \"cup\"", "points[2]"}}},
    {"ProfileWiderThanTheRim",
     [](json& d) { d["cones"]["profiles"]["cup"] = json::parse("[[0, 1], [1.4, 0.5], [1, 0]]"); },
     {{kC, "profiles \"cup\"", "points[1]"}}},
    {"ProfilePointNotAPair",
     [](json& d) { d["cones"]["profiles"]["cup"] = json::parse("[[0, 1], [0.5], [1, 0]]"); },
     {{kC, "profiles \"cup\"", "points[1]"}}},
    {"PatternRepeatNotWholeAround",
     [](json& d) { d["cones"]["coneData"][6]["patternRepeat"] = {6.5, 3}; },
     {{kC, "coneData[6] \"cone 6\"", "patternRepeat[0]"}}},
    {"DripsWithoutACoat",
     [](json& d) { d["cones"]["coneData"][7]["drips"] = 5; },
     {{kC, "coneData[7] \"cone 7\"", "drips"}}},
    {"CoatTooDeep",
     [](json& d) { d["cones"]["coneData"][7]["dipDepth"] = 0.95; },
     {{kC, "coneData[7] \"cone 7\"", "dipDepth"}}},
    {"GemsWithoutColours",
     [](json& d) { d["cones"]["coneData"][8]["gemCount"] = 6; },
     {{kC, "coneData[8] \"cone 8\"", "gems"}}},
    {"SprinkleNotAColour",
     [](json& d) { d["cones"]["coneData"][8]["sprinkles"] = {"#FFFFFF", "pink"}; },
     {{kC, "coneData[8] \"cone 8\"", "sprinkles[1]"}}},
    {"GlowAboveOne", [](json& d) { d["cones"]["coneData"][9]["glow"] = 1.5; }, {{kC, "coneData[9] \"cone 9\"", "glow"}}},
    {"TooFewFacets", [](json& d) { d["cones"]["coneData"][9]["facets"] = 3; }, {{kC, "coneData[9] \"cone 9\"", "facets"}}},
    // A file that cannot be used: its own line, and no consequences in the others.
    {"SyntaxError", [](json& d) { d["iceCreams"] = "{\"iceCreamData\": [}"; }, {{kS, "", ""}}},
    {"AbsentFile", [](json& d) { d.erase("flavors"); }, {{kF, "", ""}}},
    {"AbsentHuaweiSdFile", [](json& d) { d.erase("levelsHuaweiSd"); }, {{kH, "", ""}}},
    {"AbsentConesFile", [](json& d) { d.erase("cones"); }, {{kC, "", ""}}},
};

// Keeps no state of its own; each case builds its data, its log capture and its result inside the
// test body.
class ConfigValidation : public ::testing::TestWithParam<BrokenCase> {};

// Runs one row of the table through the parser and compares the problems one by one, then checks
// that the log and the message tell the same story.
TEST_P(ConfigValidation, RefusesAndNamesFileRecordAndField) {
  const BrokenCase& c = GetParam();
  json d = GoodData();
  // The damage is done before Texts() turns the data into strings, so the parser meets it just as
  // it would in a file.
  c.breakIt(d);
  // Has to exist before the parse, since the error lines checked below are written while it runs.
  LogCapture log;
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(d));
  ASSERT_FALSE(r.ok());
  // One broken file withholds the records of the sound ones too, so a caller cannot go on with
  // half a set.
  EXPECT_FALSE(r.data().flavors || r.data().levels || r.data().shapes) << "refused data hand out no records";
  // Stops the test when the counts differ, because the loop indexes both lists with the same i.
  // The printed message then shows what was really reported.
  ASSERT_EQ(r.problems().size(), c.problems.size()) << r.Message();
  for (std::size_t i = 0; i < c.problems.size(); ++i) {
    // Adds the position in the list to any failure below, as the comparisons alone would not tell
    // which problem they belong to.
    SCOPED_TRACE(i);
    const ConfigProblem& p = r.problems()[i];
    EXPECT_EQ(p.file, c.problems[i].file);
    EXPECT_EQ(p.record, c.problems[i].record);
    EXPECT_EQ(p.field, c.problems[i].field);
    // The wording is left open here so that texts can be improved freely;
    // ProblemLineReadsFileRecordFieldWhat pins one line in full.
    EXPECT_FALSE(p.what.empty());
    // One error line per problem, and the message the caller shows has it too.
    EXPECT_TRUE(log.Contains(p.ToString(), LogLevel::Error)) << p.ToString();
    EXPECT_NE(r.Message().find(p.ToString()), std::string::npos);
  }
}

// The generator replaces the default numbering with the row's name, which makes a single case easy
// to select with a test filter.
INSTANTIATE_TEST_SUITE_P(Designer, ConfigValidation, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Five faults in four files, made in another order than the one expected, so the order of the
// result can only come from the loader.
TEST(ConfigValidationWhole, EveryProblemIsReportedNotJustTheFirst) {
  json d = GoodData();
  d["dispenser"]["thickness"] = -1;
  // Set before the fault in record 0, yet expected after it: within a file the problems follow the
  // records.
  d["levels"]["levelData"][1]["iceCreamType"] = 5;
  d["levels"]["levelData"][0]["flavors"][2] = 9;
  d["iceCreams"]["iceCreamData"][0]["stackRadii"] = {1.0};
  d["flavors"]["flavorData"][1]["tapBtnColor"] = {0, 0, 2};
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(d));
  ASSERT_FALSE(r.ok());
  // Grouped by file in load order.
  std::vector<std::string> where;
  // The record is left out because file and field are enough to tell these five apart.
  for (const ConfigProblem& p : r.problems()) where.push_back(p.file + " " + p.field);
  // The conversion to std::string is needed because two plain character pointers cannot be joined
  // with +.
  const std::vector<std::string> want = {std::string(kF) + " tapBtnColor", std::string(kL) + " flavors[2]",
                                         std::string(kL) + " iceCreamType", std::string(kS) + " stackRadii",
                                         std::string(kD) + " thickness"};
  EXPECT_EQ(where, want) << r.Message();
}

// Cones look alike only when their whole design is alike: the same three colours in
// another pattern, or on another outline, are a cone of their own.
TEST(ConfigValidationWhole, ConesOfTheSameColoursInAnotherDesignAreAccepted) {
  json d = GoodData();
  // Four points: the tip, a flat bottom out to 0.6 of the rim's width, a wall up to 0.7, and the
  // rim. Two points at the same depth are accepted; only going down again is not.
  d["cones"]["profiles"]["cup"] = json::parse("[[0, 1], [0.6, 1], [0.7, 0.3], [1, 0]]");
  json& cones = d["cones"]["coneData"];
  // Cones 19 to 21 now share all three colours and the same tier, so nothing but the pattern of 20
  // and the outline of 21 sets them apart. Without the next line this would be the refused case
  // TwoConesLookTheSame.
  cones[20]["rimColor"] = cones[19]["rimColor"];
  cones[20]["pattern"] = "stripes";
  cones[21]["rimColor"] = cones[19]["rimColor"];
  // Refers to the outline by the key it was given under "profiles" above.
  cones[21]["profile"] = "cup";
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(d));
  EXPECT_TRUE(r.ok()) << r.Message();
  // Guards the dereference in the next line.
  ASSERT_TRUE(r.data().cones);
  EXPECT_EQ(r.data().cones->coneData[21].profilePoints.size(), 4u) << "the cone takes the outline it names";
}

// Shipping the designed levels unswapped as the channel's set: every level whose model
// the channel swaps shows another level's picture.
TEST(ConfigValidationWhole, HuaweiSdSetInTheDesignedOrderIsRefusedWhereItIsSwapped) {
  json d = GoodData();
  // Copies the whole file object, so entry k now pours designed level k instead of the level whose
  // model is shown.
  d["levelsHuaweiSd"] = d["levels"];
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(d));
  ASSERT_FALSE(r.ok());
  std::vector<std::string> records;
  for (const ConfigProblem& p : r.problems()) {
    EXPECT_EQ(p.file, kH);
    // Flavours and shape never differ here, as levels k and k + 20 of the fixture share them.
    // Entry 0 pours 150, 150, 500 where its model shows 500, 150, 150.
    EXPECT_EQ(p.field, "flavorTargets");
    records.push_back(p.record);
  }
  std::vector<std::string> want;
  // Entries 10 to 19 are missing from the list because they show their own model and so match even
  // unswapped.
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
    want.push_back(ConfigValidator::LevelRecord(static_cast<std::size_t>(k)));
  EXPECT_EQ(records, want) << r.Message();
}

// The model shows the taps' shares: the same targets doubled make the same picture.
TEST(ConfigValidationWhole, HuaweiSdTargetsMayScaleTheModelsTargets) {
  json d = GoodData();
  // Entry 4 follows designed index 24, so 500, 150, 150 becomes 1000, 300, 300. The shares stay at
  // 62.5, 18.75 and 18.75 percent, which is what the check must compare instead of the plain
  // numbers.
  for (json& t : d["levelsHuaweiSd"]["levelData"][4]["flavorTargets"]) t = t.get<int>() * 2;
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(d));
  EXPECT_TRUE(r.ok()) << r.Message();
}

// Pins the exact text a designer gets to read. Four flavours have the indices 0 to 3, so 4 is the
// first one past the end, and a single problem gives one line without a trailing break.
TEST(ConfigValidationWhole, ProblemLineReadsFileRecordFieldWhat) {
  json d = GoodData();
  d["levels"]["levelData"][0]["flavors"][1] = 4;
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(d));
  ASSERT_EQ(r.problems().size(), 1u);
  EXPECT_EQ(r.Message(),
            "config/levels.json: levelData[0] (level 1), field \"flavors[1]\": flavour 4 is not in the 4 flavours "
            "of config/flavors.json (0 to 3)");
}

// The counterpart of the broken cases: it shows that the fixture is sound by itself, so a refusal
// there comes from the damage done, and that values reach the records unchanged.
TEST(ConfigValidationWhole, GoodDataAreAcceptedAsRead) {
  LogCapture log;
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(GoodData()));
  ASSERT_TRUE(r.ok()) << r.Message();
  EXPECT_TRUE(r.problems().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Stops before the pointers are followed below.
  ASSERT_TRUE(r.data().flavors && r.data().levels && r.data().shapes);
  EXPECT_EQ(r.data().flavors->flavorData[3].flavorNameCN, "抹茶");
  EXPECT_EQ(r.data().levels->levelData[1].iceCreamType, 1);
  // The list is compared by value through the dereference; the leading 0 must survive, as it
  // stands for a tap that is not wanted.
  EXPECT_EQ(*r.data().levels->levelData[1].flavorTargets, (std::vector<int>{0, 200, 100}));
  EXPECT_EQ(r.data().shapes->iceCreamData[1].name, "tower");
  EXPECT_EQ(*r.data().shapes->iceCreamData[0].stackRadii, (std::vector<float>{3.44f, 3.32f, 2.0f, 0.24f}));
  // Proves that the file was used: the built-in arm is too short even for a radius of 2.0, as
  // BuiltInArmTooShortForTheShapes shows.
  EXPECT_FLOAT_EQ(r.data().dispenser.armRadius, 3.44f);
}

// An absent dispenser file is no problem in itself, unlike absent flavours, cones or "huaweisd"
// levels; it costs a warning and the defaults step in.
TEST(ConfigValidationWhole, AbsentDispenserFileFallsBackOnTheBuiltInValues) {
  // Shapes small enough for the built-in arm.
  json d = GoodData();
  d.erase("dispenser");
  // Both shapes have to shrink, because the good data's 3.44 and 2.0 each collide with the
  // built-in arm and would get the data refused.
  d["iceCreams"]["iceCreamData"][0]["stackRadii"] = {0.86, 0.6, 0.3};
  d["iceCreams"]["iceCreamData"][1]["stackRadii"] = {0.86, 0.4};
  LogCapture log;
  DesignerDataResult r = ConfigLoader::ParseDesignerData(Texts(d));
  ASSERT_TRUE(r.ok()) << r.Message();
  // Compared with a default-constructed tuning instead of written numbers, so the test follows a
  // change of the defaults as long as the arm still clears 0.86.
  EXPECT_FLOAT_EQ(r.data().dispenser.height, DispenserTuning{}.height);
  EXPECT_FLOAT_EQ(r.data().dispenser.armRadius, DispenserTuning{}.armRadius);
  EXPECT_TRUE(log.Contains("built-in dispenser values", LogLevel::Warning));
}

// The one test here that reads the real files through LoadDesignerData() instead of the fixture,
// so an editing mistake in the shipped data fails it with the full message.
TEST(ConfigValidationWhole, ShippedDesignerDataPass) {
  LogCapture log;
  DesignerDataResult r = ConfigLoader::LoadDesignerData();
  ASSERT_TRUE(r.ok()) << r.Message();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Counting errors is not enough, because a missing dispenser file would only warn and fall back.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "every shipped file is there";
  ASSERT_TRUE(r.data().flavors && r.data().levels && r.data().shapes);
  EXPECT_FALSE(r.data().levels->levelData.empty());
}

}  // namespace
}  // namespace ss
