// The red envelope's switch and its remote parameters: "hbsh" answered "1" (trimmed)
// switches it on and nothing else does; a failed fetch falls back to the buy-user id
// "default"; the parameter cache's rules (nothing before a fetch, each key asked once per
// fetch, blank answers replaced by the first caller's default, emptied by the next fetch).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "redenvelope/FetchPublisher.h"
#include "redenvelope/HongbaoCtrl.h"
#include "redenvelope/HongbaoData.h"
#include "redenvelope/PlatformUtil.h"
#include "support/TempDir.h"

namespace ss::HongbaoStarter {
namespace {

// Each test starts a check or a fetch on a fake publisher, looks at the state while the answer is
// held, then ends it with sdk->Answer and reads the switch, the completion action, the log and the
// counts. The switch, the parameter cache, the record and the installed publisher are static, so
// SetUp and TearDown both reset them. No engine runs here: a test whose check may switch on first
// marks the envelope as claimed, which keeps the windows out of it.
class HongbaoCtrlTest : public ::testing::Test {
 protected:
  // The data directory is set before the store is reset, so the store opened next reads this
  // test's temporary directory and the record starts as a new player's.
  void SetUp() override {
    Files::SetDataDir(dir.str());
    PreferenceStore::ResetDefault();
    HongbaoData::ResetForRun();
    PlatformUtil::ResetForRun();
    HongbaoCtrl::isEnable = false;
    Publisher::Install(sdk);
  }
  // Members are destroyed after TearDown, so the statics are reset while dir and sdk still exist.
  void TearDown() override {
    Publisher::Install(nullptr);
    HongbaoData::ResetForRun();
    PlatformUtil::ResetForRun();
    PreferenceStore::ResetDefault();
    HongbaoCtrl::isEnable = false;
  }

  test::TempDir dir;
  std::shared_ptr<test::FetchPublisher> sdk = std::make_shared<test::FetchPublisher>();
  LogCapture log;
};

// A null hbsh leaves the key out of params, and GameParam then answers "", so null and "" must
// come out alike.
struct SwitchCase {
  const char* hbsh;  // null: not set at all
  bool fetchOk;
  const char* buyUserId;
  bool on;
};

// After a failed fetch hbsh is ignored: "1" with "local" stays off, "1" with "default" goes on.
// The buy-user id is compared untrimmed and by case, so " default" and "Default" stay off.
TEST_F(HongbaoCtrlTest, SwitchFollowsHbshOrTheBuyUserIdWhenTheFetchFails) {
  const SwitchCase cases[] = {
      {"1", true, "local", true},     {" 1 ", true, "local", true},  {"\t1\n", true, "default", true},
      {"true", true, "default", false}, {"01", true, "default", false}, {"", true, "default", false},
      {"   ", true, "default", false}, {nullptr, true, "default", false}, {"0", true, "default", false},
      {"1", false, "default", true},  {"1", false, "local", false},   {nullptr, false, "default", true},
      {nullptr, false, "Default", false}, {nullptr, false, " default", false}, {nullptr, false, "", false},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(std::string("hbsh=") + (c.hbsh ? "\"" + std::string(c.hbsh) + "\"" : "unset") +
                 (c.fetchOk ? " fetched" : " fetch failed") + " buyUserId=" + c.buyUserId);
    sdk->params.clear();
    if (c.hbsh) sdk->params["hbsh"] = c.hbsh;
    sdk->buyUserId = c.buyUserId;
    // A claimed envelope: no window, so the completion action runs once the switch is set.
    HongbaoData::inst().gotNewUserHongbao = true;
    HongbaoCtrl::isEnable = !c.on;  // each answer decides anew
    int backs = 0;
    HongbaoCtrl::CheckShowHongbao([&] { ++backs; });
    EXPECT_EQ(backs, 0) << "nothing is decided before the SDK answers";
    // The previous case left this flag true; starting a fetch lowers it again.
    EXPECT_FALSE(PlatformUtil::IsGameParamsGot);
    ASSERT_TRUE(sdk->Answer(c.fetchOk));
    EXPECT_EQ(HongbaoCtrl::isEnable, c.on);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(PlatformUtil::IsGameParamsGot);
    EXPECT_TRUE(log.Contains(std::string("@@@@@@@@@ HongbaoCtrl.isEnable = ") + (c.on ? "True" : "False")));
    // Neighbouring cases can log the same line, as the first three do, so an old one would pass
    // for the new.
    log.Clear();
  }
  for (int v : sdk->fetchVersions) EXPECT_EQ(v, 2);
}

TEST_F(HongbaoCtrlTest, TheDecisionIsLoggedAsTheGameQuotesIt) {
  HongbaoData::inst().gotNewUserHongbao = true;
  sdk->params["hbsh"] = " 1 ";
  HongbaoCtrl::CheckShowHongbao({});
  sdk->Answer(true);
  EXPECT_TRUE(log.Contains("@@@@@@@@@ hbsh = 1"));
  EXPECT_TRUE(log.Contains("@@@@@@@@@ ShowHongbaoWin True"));
  sdk->buyUserId = "default";
  HongbaoCtrl::CheckShowHongbao({});
  sdk->Answer(false);
  EXPECT_TRUE(log.Contains("@@@@@@@@@ GetBuyUserId = default"));
}

TEST_F(HongbaoCtrlTest, ParametersBeforeAnyFetchAreTheDefaultAndNothingIsCached) {
  sdk->params["hbsh"] = "1";
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "0");
  EXPECT_EQ(sdk->paramAsks["hbsh"], 0);
  PlatformUtil::GetGameConfigs({}, 2);
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "0") << "the fetch has not ended";
  sdk->Answer(true);
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "1") << "nothing was cached before";
}

// Two spaces trim to nothing, so the first caller's "0" is stored for hbsh and the second caller's
// "1" is not used.
TEST_F(HongbaoCtrlTest, EachKeyIsAskedOncePerFetchAndABlankAnswerKeepsTheFirstDefault) {
  sdk->params = {{"hbsh", "  "}, {"other", " x y "}};
  PlatformUtil::GetGameConfigs({}, 2);
  sdk->Answer(true);
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "0");
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "1"), "0") << "the first default stays cached";
  EXPECT_EQ(PlatformUtil::GetGameParamValue("other", "d"), "x y") << "trimmed at both ends only";
  EXPECT_EQ(PlatformUtil::GetGameParamValue("other", "d"), "x y");
  EXPECT_EQ(PlatformUtil::GetGameParamValue("missing", "m"), "m");
  EXPECT_EQ(sdk->paramAsks["hbsh"], 1);
  EXPECT_EQ(sdk->paramAsks["other"], 1);
  EXPECT_TRUE(log.Contains("@@@@@@@@@@@@@@@@@@ GetGameParamValue(hbsh): getValue=, set to defaultValue=0 "));
  EXPECT_TRUE(log.Contains("@@@@@@@@@@@@@@@@@@ GetGameParamValue(hbsh): value=0 "));
  EXPECT_TRUE(log.Contains("@@@@@@@@@@@@@@@@@@ GetGameParamValue(other): getValue=x y "));

  // The next completed fetch empties the cache, even a failed one.
  sdk->params["hbsh"] = "1";
  PlatformUtil::GetGameConfigs({}, 2);
  EXPECT_FALSE(PlatformUtil::IsGameParamsGot);
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "5"), "5") << "between fetches: the default";
  sdk->Answer(false);
  EXPECT_TRUE(PlatformUtil::IsGameParamsGot);
  // Parameters stay readable after a failed fetch: the cached "0" is gone, the SDK is asked a
  // second time and its "1" is returned.
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "1");
  EXPECT_EQ(sdk->paramAsks["hbsh"], 2);
}

// Answer takes the oldest fetch first, so false goes to the first check and true to the second.
// The counts are read after both, so the test does not fix which answer runs the second action.
TEST_F(HongbaoCtrlTest, ASupersededFetchRunsTheCompletionOnlyOnce) {
  HongbaoData::inst().gotNewUserHongbao = true;
  int first = 0, second = 0;
  HongbaoCtrl::CheckShowHongbao([&] { ++first; });
  HongbaoCtrl::CheckShowHongbao([&] { ++second; });
  sdk->Answer(false);
  sdk->Answer(true);
  EXPECT_EQ(first, 0) << "the later check replaced it";
  EXPECT_EQ(second, 1);
}

// Nothing calls Answer here: the fetch fails inside CheckShowHongbao, so the action has run when
// it returns. The switch starts true to show that the failure clears it.
TEST_F(HongbaoCtrlTest, WithoutAPublisherTheFetchFailsAndTheModuleStaysOff) {
  Publisher::Install(nullptr);
  HongbaoCtrl::isEnable = true;
  int backs = 0;
  HongbaoCtrl::CheckShowHongbao([&] { ++backs; });
  EXPECT_FALSE(HongbaoCtrl::isEnable);
  EXPECT_EQ(backs, 1);
}

TEST_F(HongbaoCtrlTest, WithdrawalWindowOnlyWhenOnElseTheActionRunsAtOnce) {
  HongbaoCtrl::isEnable = false;
  int backs = 0;
  HongbaoCtrl::ShowTixianWin([&] { ++backs; });
  EXPECT_EQ(backs, 1);
  HongbaoCtrl::ShowTixianWin({});  // no action: nothing to run, nothing breaks
}

}  // namespace
}  // namespace ss::HongbaoStarter
