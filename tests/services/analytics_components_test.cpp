// The reporting components: single instances across scene loads, the cohort event's 2 s
// of game time, the level statistics of an entered and finished level in their order,
// and the interstitial counter's milestone markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/services/Analytics.h"
#include "platform/services/Publisher.h"
#include "platform/store/SaveStore.h"
#include "services/AnalyticsReporting.h"
#include "services/LocalAnalytics.h"
#include "services/LocalPublisher.h"
#include "services/UmengAnalytics.h"
#include "services/customTenjin.h"
#include "services/fbScript.h"
#include "support/TempDir.h"

namespace ss {
namespace {

// Frame step of 1/60 s. Time moves only in whole frames, so the cohort test uses the same value as
// its tolerance.
constexpr float kFrame = 1.0f / 60;

// Every record as "receiver type name|label" ("-" for no label), with its game time.
class RecordingSink final : public EventSink {
 public:
  struct Entry {
    std::string text;
    double time;
  };
  // An empty name still leaves its blank in front of the bar, so the set-up record reads
  // "analytics initialize |-". A labelled one reads "publisher custom L_12|关卡12".
  void Append(const EventRecord& r) override {
    entries.push_back({r.receiver + " " + r.type + " " + r.name + "|" + (r.hasLabel ? r.label : "-"), Time::time()});
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& e : entries) t.push_back(e.text);
    return t;
  }
  // Gives the first match, or null. The pointer leads into `entries`, so a later Append may move
  // the vector and leave it dangling; look a record up again after more frames have run.
  const Entry* Find(const std::string& text) const {
    for (const auto& e : entries)
      if (e.text == text) return &e;
    return nullptr;
  }
  std::vector<Entry> entries;
};

// Builds the reporting objects as the game scene does, on every load.
void BuildReporting() {
  GameObject::Create("fbScript")->AddComponent<fbScript>();
  GameObject::Create("UmengAnalytics")->AddComponent<UmengAnalytics>();
  GameObject::Create("customTenjin")->AddComponent<customTenjin>();
}

class AnalyticsComponents : public ::testing::Test {
 protected:
  // The services go in before the scene loads, so that whatever the components send while loading
  // reaches the sink; the tests find the set-up record as its first entry. Both services share one
  // sink, which makes the order between the two receivers visible in a single list.
  void SetUp() override {
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    sink = std::make_shared<RecordingSink>();
    Analytics::Install(std::make_shared<LocalAnalytics>(sink));
    Publisher::Install(std::make_shared<LocalPublisher>(PublisherConfig{}, sink));
    SceneManager::Register("reporting-test", BuildReporting);
    engine.LoadSceneNow("reporting-test");
  }
  void TearDown() override {
    // The clock hook is static, and the level test stores a lambda in it that refers to one of its
    // own locals. It has to be cleared before anything reads the time after that test.
    UmengAnalytics::utcNow = nullptr;
    Publisher::Install(nullptr);
    Analytics::Install(nullptr);
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  void Reload() {
    engine.RequestSceneLoad("reporting-test");
    Tick(2);  // the load happens at the end of the first frame; duplicates go at the next
  }

  // Members are destroyed in reverse order, so the engine and its objects are gone before the
  // directory is.
  test::TempDir data;
  Engine engine;
  std::shared_ptr<RecordingSink> sink;
};

int CountOf(const char* name) {
  int n = 0;
  Engine::Get().ForEachObject([&](GameObject* o) { n += o->name() == name; });
  return n;
}

TEST_F(AnalyticsComponents, FirstCopiesStayTheInstancesThroughSceneLoadsAndInitializeOnce) {
  fbScript* fb = fbScript::instance.get();
  UmengAnalytics* umeng = UmengAnalytics::instance.get();
  customTenjin* tenjin = customTenjin::instance.get();
  ASSERT_TRUE(fb && umeng && tenjin);
  Tick();
  Reload();
  // After this second reload three sets have been built. The UmengAnalytics copy of the first
  // reload has left with its scene, which is why two objects remain below and not three: the first
  // one and the newest.
  Reload();
  EXPECT_EQ(fbScript::instance.get(), fb);
  EXPECT_EQ(UmengAnalytics::instance.get(), umeng);
  EXPECT_EQ(customTenjin::instance.get(), tenjin);
  EXPECT_EQ(CountOf("fbScript"), 1) << "a later copy removes its own object";
  EXPECT_EQ(CountOf("customTenjin"), 1);
  // A later UmengAnalytics never takes over; it stays in its scene until the next load.
  EXPECT_EQ(CountOf("UmengAnalytics"), 2);
  const std::vector<std::string> texts = sink->Texts();
  // Three sets of components came up, one in SetUp and two by reloading, and together they may
  // leave just one set-up record.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "analytics initialize |-"), 1);
}

TEST_F(AnalyticsComponents, CohortIsReportedTwoSecondsOfGameTimeLaterEvenAcrossALoad) {
  AnalyticsReporting port;
  // Each tick now moves game time by 1/120 s, so the 2 s take about 240 ticks. A delay counted in
  // real time would end after 120 and fail the check at 1.9 s.
  engine.timeScale = 0.5f;  // game time runs at half speed: 4 s of frames
  Tick();
  const double drawnAt = Time::time();
  port.ReportCohort("cohort", "cohort_1");
  port.ReportCohort("cohort2", "cohort_2");
  Reload();  // the level reloads while the events wait
  while (Time::time() - drawnAt < 1.9) Tick();
  EXPECT_FALSE(sink->Find("analytics design cohort_1|-"));
  while (Time::time() - drawnAt < 2.0 + kFrame) Tick();
  // Both pointers are taken after the last tick, since a further Append could invalidate them.
  const RecordingSink::Entry* first = sink->Find("analytics design cohort_1|-");
  const RecordingSink::Entry* second = sink->Find("analytics design cohort_2|-");
  ASSERT_TRUE(first && second);
  EXPECT_NEAR(first->time - drawnAt, 2.0, kFrame);
  EXPECT_NEAR(second->time - drawnAt, 2.0, kFrame);
  // The two events fall due at the same moment, so their times cannot tell them apart. The offsets
  // from the start of the vector are their positions in the order sent.
  EXPECT_LT(first - sink->entries.data(), second - sink->entries.data()) << "in the order drawn";
}

TEST_F(AnalyticsComponents, EnteringAndFinishingLevelTwelveSendsTheLevelStatisticsInOrder) {
  using namespace std::chrono;
  system_clock::time_point now = system_clock::time_point{} + hours(24 * 365 * 57);
  // The lambda refers to `now`, so adding to the variable moves the clock that the component
  // reads.
  UmengAnalytics::utcNow = [&] { return now; };
  AnalyticsReporting port;
  port.ReportLevelEntry(12);
  port.ReportLevelStart(12);
  // 5,234,500 µs are 5234.5 ms, the text expected in the last record. The half millisecond shows
  // that the fraction is kept.
  now += microseconds(5'234'500);
  port.ReportLevelEnd(12);
  port.ReportLevelStatus(12, "1");
  // Comparing the whole list catches an extra, missing or swapped record. The pair of status and
  // duration appears twice: both 0 for the level's beginning, then 1 with the time measured.
  EXPECT_EQ(sink->Texts(), (std::vector<std::string>{
                               "analytics initialize |-",
                               "publisher custom L_12|关卡12",
                               "publisher level_start L_12|-",
                               "publisher custom um_ plus_game_level_game_status|0",
                               "publisher custom um_ plus_game_level_game_duration|0",
                               "analytics progression Level 12|start",
                               "analytics progression Level 12|complete",
                               "publisher custom um_ plus_game_level_game_status|1",
                               "publisher custom um_ plus_game_level_game_duration|5234.5",
                           }));
  EXPECT_EQ(UmengAnalytics::instance->dt2 - UmengAnalytics::instance->dt1, microseconds(5'234'500));
}

TEST_F(AnalyticsComponents, StatusOtherThanOneReportsNoDuration) {
  UmengAnalytics::instance->LevelStatus("2");
  // The test above shows the duration following directly after the status, so a status in last
  // place means that no duration was sent.
  EXPECT_EQ(sink->Texts().back(), "publisher custom um_ plus_game_level_game_status|2");
}

TEST(UmengAnalyticsText, MillisecondsAreDecimalTextWithTheirFraction) {
  // The results fit rounding to at most three decimals and dropping the zeros at the end: 12.0004
  // becomes 12.000 and then "12", 99.9996 carries over to "100". Zeros before the point stay, as
  // in "1000".
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0"}, {5234.5, "5234.5"}, {1000, "1000"}, {0.25, "0.25"}, {12.0004, "12"}, {99.9996, "100"}, {-3.5, "-3.5"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(UmengAnalytics::MillisecondsText(ms), text) << ms;
}

TEST_F(AnalyticsComponents, WithoutServicesInstalledNothingIsSentAndNothingBreaks) {
  Analytics::Install(nullptr);
  Publisher::Install(nullptr);
  // The sink already holds what was sent while the scene loaded, so the test compares with this
  // size and not with zero.
  const std::size_t before = sink->entries.size();
  AnalyticsReporting port;
  port.ReportLevelEntry(3);
  port.ReportLevelStatus(3, "1");
  port.ReportDesignEvent("ShopOpen");
  fbScript::instance->gdpr("yes");
  EXPECT_EQ(sink->entries.size(), before);
}

TEST_F(AnalyticsComponents, ReportersSendTheirFixedDesignEvents) {
  fbScript& fb = *fbScript::instance;
  fb.interstitialShown();
  fb.interstitialClicked();
  fb.interstitialDismissed();
  fb.rewardedAdShown();
  fb.rewardedAdClicked();
  fb.rewardedAdDismissed();
  fb.bannerAdShown();
  fb.bannerAdClicked();
  fb.gdpr("accepted");
  fb.levelFailed(4);
  std::vector<std::string> texts = sink->Texts();
  texts.erase(texts.begin());  // initialize
  // The capitals differ from event to event, and the comparison is exact: these are the names as
  // they are sent. The argument of `gdpr` becomes part of the name, while a failed level goes out
  // as a progression with its number.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "analytics design interstitial_shown|-", "analytics design interstitial_Clicked|-",
                       "analytics design interstitial_Dismissed|-", "analytics design rewarded_shown|-",
                       "analytics design rewarded_Clicked|-", "analytics design rewarded_Dismissed|-",
                       "analytics design banner_Shown|-", "analytics design banner_Clicked|-",
                       "analytics design gdpr_accepted|-", "analytics progression Level 4|fail"}));
}

TEST_F(AnalyticsComponents, InterstitialCounterWritesEachMilestoneMarkerOnce) {
  SaveStore& store = SaveStore::Default();
  customTenjin& tenjin = *customTenjin::instance;
  tenjin.trackInterstitial();
  EXPECT_EQ(store.LoadInt("interstitialCount"), 1) << "the first call stores 1";
  for (int count = 2; count <= 9; ++count) tenjin.trackInterstitial();
  // The marker's key is written out here, with a small "c" unlike the counter's own key, to pin
  // the form in which it is saved. Nine calls must not create it.
  EXPECT_FALSE(store.Exists("interstitialcount?tag=10"));

  struct Step {
    int count;         // what the call raises the count to
    int newMarker;     // the marker that call writes (0: none)
  };
  const std::vector<Step> steps = {{10, 10}, {11, 0}, {12, 0}, {19, 0}, {20, 20}, {21, 0}, {29, 0}, {30, 30}, {31, 0}};
  // Each step first raises the count to one below its target, then examines a single call. For 19
  // after 12 the loop makes six calls, up to 18; for 20 after 19 it makes none.
  for (const Step& step : steps) {
    while (store.LoadInt("interstitialCount").value_or(0) < step.count - 1) tenjin.trackInterstitial();
    // Markers already there are set to another value: a call that wrote one again would show.
    for (int m : {10, 20, 30})
      if (store.Exists(customTenjin::MarkerKey(m))) store.SaveString(customTenjin::MarkerKey(m), "seen");
    tenjin.trackInterstitial();
    EXPECT_EQ(store.LoadInt("interstitialCount"), step.count);
    // At count 20, marker 10 must still read "seen", marker 20 is freshly "done" and marker 30
    // does not exist yet.
    for (int m : {10, 20, 30}) {
      const std::string key = customTenjin::MarkerKey(m);
      if (m == step.newMarker)
        EXPECT_EQ(store.LoadString(key), "done") << "count " << step.count << " writes marker " << m;
      else if (m > step.count)
        EXPECT_FALSE(store.Exists(key)) << "count " << step.count << " marker " << m;
      else
        EXPECT_EQ(store.LoadString(key), "seen") << "count " << step.count << " rewrote marker " << m;
    }
  }
}

TEST_F(AnalyticsComponents, InterstitialCounterAboveAMilestoneWithoutItsMarkerWritesOnlyTheHighest) {
  SaveStore& store = SaveStore::Default();
  // The next call gives 25, which is no milestone itself. The highest one reached is 20, and its
  // marker is written because it is absent, not because the count has just hit it.
  store.SaveInt("interstitialCount", 24);  // say, counted before the markers existed
  customTenjin::instance->trackInterstitial();
  EXPECT_EQ(store.LoadInt("interstitialCount"), 25);
  EXPECT_EQ(store.LoadString("interstitialcount?tag=20"), "done");
  EXPECT_FALSE(store.Exists("interstitialcount?tag=10")) << "only the highest milestone reached is looked at";
}

}  // namespace
}  // namespace ss
