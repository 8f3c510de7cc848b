// The red-envelope record in the preference store: a new player's record, the JSON with
// exactly its two members, the round trip through the file, whole cents after any number
// of additions, and stored text that is not the record set aside under a dated key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "redenvelope/HongbaoData.h"
#include "support/TempDir.h"

namespace ss::HongbaoStarter {
namespace {

class HongbaoDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(dir.str());
    PreferenceStore::ResetDefault();
    HongbaoData::ResetForRun();
  }
  void TearDown() override {
    HongbaoData::ResetForRun();
    PreferenceStore::ResetDefault();
  }
  // The store as the next launch opens it.
  static void Relaunch() {
    PreferenceStore::ResetDefault();
    HongbaoData::ResetForRun();
  }

  test::TempDir dir;
  LogCapture log;
};

TEST_F(HongbaoDataTest, ANewPlayerHasNothingAndTheClaimSurvivesARelaunch) {
  EXPECT_EQ(HongbaoData::inst().hongbaoAmount, 0);
  EXPECT_FALSE(HongbaoData::inst().gotNewUserHongbao);
  EXPECT_FALSE(PreferenceStore::Default().HasKey(HongbaoData::SAVE_KEY)) << "loading writes nothing";

  HongbaoData::inst().AddAmount(HongbaoData::NEW_USER_HONGBAO);
  HongbaoData::inst().gotNewUserHongbao = true;
  HongbaoData::inst().Save();
  EXPECT_FALSE(PreferenceStore::Default().dirty()) << "flushed at once";

  Relaunch();
  EXPECT_EQ(HongbaoData::inst().hongbaoAmount, 8.88);
  EXPECT_TRUE(HongbaoData::inst().gotNewUserHongbao);
  const auto stored = nlohmann::json::parse(PreferenceStore::Default().GetString(HongbaoData::SAVE_KEY));
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"hongbaoAmount":8.88,"gotNewUserHongbao":true})"));
}

TEST_F(HongbaoDataTest, TheBalanceStaysInWholeCents) {
  HongbaoData data;
  for (int i = 0; i < 10; ++i) data.AddAmount(0.1);
  EXPECT_EQ(data.hongbaoAmount, 1.0) << "no float residue after ten dimes";
  data.AddAmount(8.88);
  data.AddAmount(0.004);
  EXPECT_EQ(data.hongbaoAmount, 9.88);
  EXPECT_EQ(nlohmann::json::parse(data.ToJson())["hongbaoAmount"].dump(), "9.88");
  // A stored balance with residue (written by hand, or by an older build) reads as cents.
  PreferenceStore::Default().SetString(HongbaoData::SAVE_KEY,
                                       R"({"hongbaoAmount":8.880000000000001,"gotNewUserHongbao":true})");
  EXPECT_EQ(HongbaoData::Load()->hongbaoAmount, 8.88);
}

TEST_F(HongbaoDataTest, TextThatIsNotTheRecordIsSetAsideAndAFreshRecordUsed) {
  const char* damaged[] = {
      "{\"hongbaoAmount\":8.8",                                  // cut short
      "[8.88, true]",                                            // not an object
      "{\"hongbaoAmount\":\"8.88\",\"gotNewUserHongbao\":true}",  // amount as text
      "{\"hongbaoAmount\":8.88}",                                // member missing
      "{\"hongbaoAmount\":-1,\"gotNewUserHongbao\":true}",       // no such balance
      "{\"hongbaoAmount\":1e300,\"gotNewUserHongbao\":true}",
      "{\"hongbaoAmount\":1,\"gotNewUserHongbao\":1}",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    Relaunch();
    PreferenceStore& store = PreferenceStore::Default();
    store.DeleteAll();
    store.SetString(HongbaoData::SAVE_KEY, text);
    store.Flush();
    Relaunch();
    log.Clear();
    HongbaoData& data = HongbaoData::inst();
    EXPECT_EQ(data.hongbaoAmount, 0);
    EXPECT_FALSE(data.gotNewUserHongbao);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(HongbaoData::SAVE_KEY, LogLevel::Error));

    // The text is kept under a dated key, on disk, and the record's own key is free.
    Relaunch();
    PreferenceStore& reopened = PreferenceStore::Default();
    EXPECT_FALSE(reopened.HasKey(HongbaoData::SAVE_KEY));
    const std::string aside = std::string(HongbaoData::SAVE_KEY) + ".damaged-";
    bool found = false;
    for (const auto& r : log.records()) {
      const auto at = r.text.find(aside);
      if (at == std::string::npos) continue;
      const std::string key = r.text.substr(at, aside.size() + 23);
      EXPECT_EQ(reopened.GetString(key), text) << key;
      found = true;
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace ss::HongbaoStarter
