// The game scene's analytics as wired: the reporting components come with the scene, and
// a first launch reports its two cohorts 2 s after the level loads, while a returning
// player (both cohort keys stored) reports none.
#include <memory>
#include <string>
#include <vector>

#include "game_scene_fixture.h"
#include "platform/services/Analytics.h"
#include "services/LocalAnalytics.h"
#include "services/fbScript.h"

namespace ss::test {
namespace {

class RecordingSink final : public EventSink {
 public:
  void Append(const EventRecord& r) override {
    if (r.type == "design" && r.name.rfind("cohort_", 0) == 0) cohorts.push_back({r.name, Time::time()});
  }
  struct Cohort {
    std::string name;
    double time;
  };
  std::vector<Cohort> cohorts;
};

class GameSceneAnalytics : public GameSceneTest {
 protected:
  void SetUp() override {
    Analytics::Install(std::make_shared<LocalAnalytics>(sink));
    GameSceneTest::SetUp();
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    Analytics::Install(nullptr);
  }
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

TEST_F(GameSceneAnalytics, FirstLaunchReportsBothCohortsTwoSecondsLaterAndAReturningPlayerNone) {
  ASSERT_TRUE(fbScript::instance);
  SaveStore& store = SaveStore::Default();
  const std::optional<std::string> cohort = store.LoadString("cohort"), cohort2 = store.LoadString("cohort2");
  ASSERT_TRUE(cohort && cohort2) << "stored as they are drawn, before the events go";
  while (Time::time() < 1.95) Tick();
  EXPECT_TRUE(sink->cohorts.empty());
  while (Time::time() < 2.1) Tick();
  ASSERT_EQ(sink->cohorts.size(), 2u);
  EXPECT_EQ(sink->cohorts[0].name, *cohort);
  EXPECT_EQ(sink->cohorts[1].name, *cohort2);
  // The level started at the first frame: the events come 2 s after it.
  EXPECT_NEAR(sink->cohorts[0].time, 2.0 + kFrame, kFrame);

  // The next load finds both keys: nothing is drawn or reported again.
  engine.RequestSceneLoad("game");
  TickSeconds(3);
  EXPECT_EQ(sink->cohorts.size(), 2u);
  EXPECT_EQ(store.LoadString("cohort"), cohort);
  EXPECT_EQ(store.LoadString("cohort2"), cohort2);
}

}  // namespace
}  // namespace ss::test
