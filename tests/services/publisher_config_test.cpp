// publisher.json: the shipped file is the documented default, and a damaged or partial file
// keeps the default of each field it gets wrong, with a line naming the file and the field,
// while the fields it gets right still apply.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/LaunchOptions.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "services/LocalPublisher.h"
#include "services/PublisherConfig.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using nlohmann::json;

// Parses afresh on each call, so a test can edit its copy freely. EXPECT is used because ASSERT
// cannot return from a function with a result; a missing asset is reported and the test goes on
// with an empty object.
json Shipped() {
  std::optional<std::string> text = Files::ReadAssetText("publisher.json");
  EXPECT_TRUE(text) << "assets/publisher.json";
  return json::parse(text.value_or("{}"));
}

// The text before and the colon after pin the whole field name: "ads" looks for "test.json: ads:",
// which a line about "test.json: ads.banner:" does not contain. It works only for problems parsed
// under the name "test.json".
bool Mentions(const std::vector<std::string>& problems, const std::string& field) {
  for (const std::string& p : problems)
    if (p.find("test.json: " + field + ":") != std::string::npos) return true;
  return false;
}

TEST(PublisherConfig, TheShippedFileIsTheBuiltInDefaultAndHasNoProblems) {
  std::vector<std::string> problems;
  const PublisherConfig c = PublisherConfig::Parse(Shipped().dump(), "publisher.json", &problems);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Compares the whole configuration, so a default changed in the code but not in the asset, or
  // the other way round, fails here.
  EXPECT_EQ(c, PublisherConfig::Defaults());
  // A sensible default for play: videos ready and paying, interstitials every other time.
  EXPECT_EQ(c.Position("gold_tpql").ready, AdReadiness::Always);
  EXPECT_EQ(c.Position("gold_tpql").outcome, RewardedOutcome::Success);
  EXPECT_EQ(c.Position("level_win").ready, AdReadiness::EveryOther);
  EXPECT_EQ(c.Position("banner").kind, AdKind::Banner);
  // A position the file does not know is answered with one that is never ready, not with an error.
  EXPECT_EQ(c.Position("no_such_position").ready, AdReadiness::Never);
}

// One way to spoil the shipped file: edit makes the damage, field is the dotted path the problem
// line must carry, and keptDefault checks the parsed value.
struct Damage {
  const char* what;
  std::function<void(json&)> edit;
  const char* field;  // named in the problem line
  std::function<bool(const PublisherConfig&)> keptDefault;
};

// Each case spoils one thing in a fresh copy of the shipped file, then looks for three results:
// the problem is listed and logged under its path, the spoilt field has its default, and the
// untouched fields keep the values the file gave them.
TEST(PublisherConfig, EachDamagedOrMissingFieldFallsBackAloneAndIsNamed) {
  // Several checks below hold this by reference, so it must outlive the table of cases.
  const PublisherConfig d = PublisherConfig::Defaults();
  const std::vector<Damage> cases = {
      {"channel not a text", [](json& j) { j["channel"] = 42; }, "channel",
       [&](const PublisherConfig& c) { return c.channel == d.channel; }},
      {"channel with a space", [](json& j) { j["channel"] = "op po"; }, "channel",
       [&](const PublisherConfig& c) { return c.channel == d.channel; }},
      {"channel missing", [](json& j) { j.erase("channel"); }, "channel",
       [&](const PublisherConfig& c) { return c.channel == d.channel; }},
      {"unknown readiness", [](json& j) { j["ads"]["gold_tpql"]["ready"] = "sometimes"; }, "ads.gold_tpql.ready",
       [](const PublisherConfig& c) { return c.Position("gold_tpql").ready == AdReadiness::Always; }},
      {"negative load time", [](json& j) { j["ads"]["level_win"] = {{"kind", "interstitial"}, {"ready", "after"}, {"readyAfterSeconds", -1}}; },
       "ads.level_win.readyAfterSeconds",
       [](const PublisherConfig& c) {
         // The default is kept per field, not per position: "after" is valid and applies, though
         // the shipped readiness is "every other", while the -1 beside it becomes 3.
         return c.Position("level_win").ready == AdReadiness::After && c.Position("level_win").readyAfterSeconds == 3;
       }},
      {"endless video", [](json& j) { j["ads"]["gold_tpql"]["videoSeconds"] = 1e9; }, "ads.gold_tpql.videoSeconds",
       [](const PublisherConfig& c) { return c.Position("gold_tpql").videoSeconds == 5; }},
      {"unknown kind", [](json& j) { j["ads"]["banner"]["kind"] = "popup"; }, "ads.banner.kind",
       [](const PublisherConfig& c) { return c.Position("banner").kind == AdKind::Banner; }},
      {"position not an object", [](json& j) { j["ads"]["load_msg"] = "yes"; }, "ads.load_msg",
       [](const PublisherConfig& c) { return c.Position("load_msg").kind == AdKind::Native; }},
      {"position missing", [](json& j) { j["ads"].erase("banner"); }, "ads.banner",
       [](const PublisherConfig& c) { return c.Position("banner").ready == AdReadiness::Always; }},
      {"ads not an object", [](json& j) { j["ads"] = json::array(); }, "ads",
       [&](const PublisherConfig& c) { return c.ads == d.ads; }},
      {"script as store host", [](json& j) { j["pages"]["storeHost"] = "javascript:alert(1)"; }, "pages.storeHost",
       [&](const PublisherConfig& c) { return c.storeHost == d.storeHost; }},
      {"host with a path and query", [](json& j) { j["pages"]["publisherHost"] = "https://pages.example.com/x?y=1"; },
       "pages.publisherHost", [&](const PublisherConfig& c) { return c.pageHost == d.pageHost; }},
      {"path climbing out", [](json& j) { j["pages"]["privacy"] = "/../secret"; }, "pages.privacy",
       [&](const PublisherConfig& c) { return c.privacyPath == d.privacyPath; }},
      {"fetch neither way", [](json& j) { j["gameParams"]["fetch"] = "maybe"; }, "gameParams.fetch",
       [](const PublisherConfig& c) { return c.fetchSucceeds; }},
      {"flag as a word", [](json& j) { j["statistics"] = "yes"; }, "statistics",
       [](const PublisherConfig& c) { return c.statistics; }},
      {"identifier too long", [](json& j) { j["buyUserId"] = std::string(300, 'a'); }, "buyUserId",
       [&](const PublisherConfig& c) { return c.buyUserId == d.buyUserId; }},
      {"control character in a value", [](json& j) { j["localConfig"]["Feedback"] = "a\u0001b"; },
       "localConfig.Feedback", [](const PublisherConfig& c) { return !c.localConfig.contains("Feedback"); }},
      {"misspelt field", [](json& j) { j["chanel"] = "oppo"; }, "chanel",
       [](const PublisherConfig& c) { return c.channel == "vivo"; }},
  };
  for (const Damage& k : cases) {
    SCOPED_TRACE(k.what);
    json j = Shipped();
    // Fields the file gets right still count: a non-default channel and app id.
    if (k.field != std::string("channel")) j["channel"] = "vivo";
    // Differs from the default on purpose: a parser that dropped the whole file after one bad
    // field would give the default app id and fail the check at the end of the loop.
    j["appId"] = "other-app";
    // The damage goes in last, so the values set above cannot overwrite it.
    k.edit(j);
    std::vector<std::string> problems;
    // A new capture for each case, so a line logged by an earlier case cannot satisfy this one.
    LogCapture log;
    const PublisherConfig c = PublisherConfig::Parse(j.dump(), "test.json", &problems);
    EXPECT_TRUE(Mentions(problems, k.field)) << (problems.empty() ? "no problem" : problems.front());
    EXPECT_TRUE(log.Contains(std::string("test.json: ") + k.field + ":")) << "logged";
    // In the misspelt case this expects "vivo", not a default: the unknown key is reported, and
    // the correctly spelt channel still applies.
    EXPECT_TRUE(k.keptDefault(c));
    EXPECT_EQ(c.appId, "other-app");
    if (k.field != std::string("channel")) {
      EXPECT_EQ(c.channel, "vivo");
    }
  }
}

// Here nothing is taken from the file. The texts are one cut off, an array, an empty one, and a
// well-formed object whose filler alone has kMaxFileBytes characters; its channel "vivo" must not
// come through.
TEST(PublisherConfig, AFileThatIsNoObjectOrTooLargeGivesEveryDefault) {
  for (const std::string& text : {std::string("{\"channel\": "), std::string("[1, 2]"), std::string(""),
                                  "{\"channel\":\"vivo\",\"x\":\"" + std::string(PublisherConfig::kMaxFileBytes, 'a') + "\"}"}) {
    std::vector<std::string> problems;
    LogCapture log;
    EXPECT_EQ(PublisherConfig::Parse(text, "test.json", &problems), PublisherConfig::Defaults());
    // ASSERT, because the next line reads the first entry. A file refused as a whole gives one
    // problem, not one for each missing field.
    ASSERT_EQ(problems.size(), 1u);
    // A problem with the whole file has "(file)" where the field's path would be.
    EXPECT_NE(problems[0].find("test.json: (file):"), std::string::npos) << problems[0];
  }
}

TEST(PublisherConfig, TablesKeepAtMostTheirBoundOfEntries) {
  json j = Shipped();
  // The added entries must take the table past kMaxEntries; if that bound is raised beyond what
  // this loop fills, the count has to grow with it.
  for (int i = 0; i < 70; ++i) j["switches"]["s" + std::to_string(i)] = "1";
  std::vector<std::string> problems;
  LogCapture log;
  const PublisherConfig c = PublisherConfig::Parse(j.dump(), "test.json", &problems);
  EXPECT_EQ(c.switches.size(), PublisherConfig::kMaxEntries);
  // The overflow is reported under the table's name, not under the names of the entries left out.
  EXPECT_TRUE(Mentions(problems, "switches"));
}

// Each test gets its own data directory, so none finds a copy that another left. TearDown changes
// the setting before the TempDir member is destroyed.
class PublisherLaunch : public ::testing::Test {
 protected:
  void SetUp() override { Files::SetDataDir(data.str()); }
  void TearDown() override { Files::SetDataDir(""); }
  test::TempDir data;
};

TEST_F(PublisherLaunch, TheFirstStartCopiesTheShippedFileAndLaterStartsReadThePlayersCopy) {
  const std::string copy = Files::Join(data.str(), "publisher.json");
  LaunchOptions options;
  EXPECT_EQ(LocalPublisher::LoadForLaunch(options), PublisherConfig::Defaults());
  ASSERT_TRUE(Files::FileExists(copy));
  // The copy has to match the asset's text exactly, not merely parse to the same settings.
  EXPECT_EQ(Files::ReadText(copy), Files::ReadAssetText("publisher.json"));

  json edited = Shipped();
  edited["channel"] = "oppo";
  ASSERT_TRUE(Files::WriteAtomic(copy, edited.dump()));
  EXPECT_EQ(LocalPublisher::LoadForLaunch(options).channel, "oppo");
  options.channel = "vivo";
  // The copy still says "oppo" at this point, so the launch option is applied after the file has
  // been read.
  EXPECT_EQ(LocalPublisher::LoadForLaunch(options).channel, "vivo") << "--channel wins";
}

TEST_F(PublisherLaunch, AnotherFileIsReadInsteadAndAMissingOneGivesTheDefaults) {
  const std::string other = Files::Join(data.str(), "other.json");
  json j = Shipped();
  j["exitDialog"] = true;
  ASSERT_TRUE(Files::WriteAtomic(other, j.dump()));
  LaunchOptions options;
  // Naming a file replaces the data directory's copy altogether: it is neither read nor seeded.
  options.publisherFile = other;
  EXPECT_TRUE(LocalPublisher::LoadForLaunch(options).exitDialog);
  EXPECT_FALSE(Files::FileExists(Files::Join(data.str(), "publisher.json"))) << "the data directory's copy is not made";

  LogCapture log;
  options.publisherFile = Files::Join(data.str(), "missing.json");
  // The defaults here come with an error in the log, unlike a first start without a copy, where
  // seeding is the normal course.
  EXPECT_EQ(LocalPublisher::LoadForLaunch(options), PublisherConfig::Defaults());
  EXPECT_TRUE(log.Contains("missing.json: cannot be read", LogLevel::Error));
}

// The player's copy damaged as a whole (or a folder in its place) is set aside with one
// error line and seeded again, so the start after reads the shipped settings in silence;
// a copy with a bad field is the player's edit and stays.
TEST_F(PublisherLaunch, ADamagedCopyIsSetAsideAndSeededAgainOnce) {
  const std::string copy = Files::Join(data.str(), "publisher.json");
  const std::string shipped = *Files::ReadAssetText("publisher.json");
  // Counts files and folders alike, because the last kind of damage puts a folder in the copy's
  // place and that is set aside as a folder. rfind with position 0 matches only at the start of
  // the name.
  auto asides = [&] {
    int n = 0;
    for (const auto& list : {Files::ListFiles(data.str()), Files::ListDirectories(data.str())})
      for (const std::string& f : list)
        if (Files::FileName(f).rfind("publisher.json.damaged-", 0) == 0) ++n;
    return n;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"truncated", [&] { ASSERT_TRUE(Files::WriteAtomic(copy, shipped.substr(0, shipped.size() / 2))); }},
      {"empty", [&] { ASSERT_TRUE(Files::WriteAtomic(copy, "")); }},
      {"an array", [&] { ASSERT_TRUE(Files::WriteAtomic(copy, "[1, 2]")); }},
      {"a folder", [&] { ASSERT_TRUE(Files::CreateDirectory(copy + "/inside")); }},
  };
  int expectedAsides = 0;
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    // Removes the copy seeded in the round before; the folder case needs the path free, since no
    // folder can be made where a file stands.
    Files::DeleteFile(copy);
    damage();
    LaunchOptions options;
    {
      LogCapture log;
      EXPECT_EQ(LocalPublisher::LoadForLaunch(options), PublisherConfig::Defaults());
      // Exactly one error: the damage is reported once, without a further line for each field that
      // fell back.
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      EXPECT_TRUE(log.Contains(copy + " ", LogLevel::Error));
    }
    // Rises by one each round, from 1 to 4, so a later aside must not overwrite an earlier one.
    EXPECT_EQ(asides(), ++expectedAsides) << "kept beside for a look";
    EXPECT_EQ(Files::ReadText(copy), shipped) << "seeded again";
    // The second start reads the newly seeded copy, so neither an error nor a warning may appear.
    LogCapture again;
    EXPECT_EQ(LocalPublisher::LoadForLaunch(options), PublisherConfig::Defaults());
    EXPECT_EQ(again.Count(LogLevel::Error) + again.Count(LogLevel::Warning), 0);
  }

  json edited = Shipped();
  // A number where a text belongs: the file is still a valid object, so only this field falls
  // back, to "local".
  edited["channel"] = 7;
  ASSERT_TRUE(Files::WriteAtomic(copy, edited.dump()));
  LogCapture log;
  LaunchOptions options;
  EXPECT_EQ(LocalPublisher::LoadForLaunch(options).channel, "local");
  EXPECT_TRUE(log.Contains("channel", LogLevel::Error));
  // Compared with the edited text, so the loader may not write the file back, not even to correct
  // the bad field.
  EXPECT_EQ(Files::ReadText(copy), edited.dump()) << "a bad field is an edit, not damage";
  EXPECT_EQ(asides(), expectedAsides);
}

}  // namespace
}  // namespace ss
