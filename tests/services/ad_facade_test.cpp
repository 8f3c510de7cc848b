// The ad facade: the rewarded-video bridge's three requests (position, design event, reward
// only on success), the rewarded positions features open themselves, the pause hook, the
// run's single instances across scene loads and the interstitial pacing gate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedPublisher.h"
#include "core/gameManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "services/AdFacade.h"
#include "services/advert.h"
#include "services/moblike.h"

namespace ss::test {
namespace {

// Drives the ad facade against a scripted publisher and checks what reaches the game: opened
// positions, design events and granted rewards. The fixture loads a scene that creates the bridge
// and the settings holder and binds a new controller to the facade. A request travels from the
// facade to the publisher, which holds the callback until Deliver(); the reward then lands in
// RewardFlow, while DesignEvents has noted the event at the request. Answers must therefore be
// scripted before the request and delivered explicitly. Time scale, master volume and the
// installed publisher are global, so the fixture puts them back after a test.
constexpr float kFrame = 1.0f / 60.0f;
// Seconds the interstitial gate is given as its pacing; the timer tests set the timer relative to
// it.
constexpr float kPacing = 60.0f;

// The controller's operations the rewards reach, noted in order.
class RewardFlow final : public LevelFlowPort {
 public:
  // One entry for each rewarding call, in order, so a test can compare the whole list and catch a
  // doubled or stray reward.
  std::vector<std::string> calls;
  void OnCreated(gameManager&) override {}
  void OnStart(gameManager&) override {}
  void OnFrame(gameManager&) override {}
  void startPouring(gameManager&, int) override {}
  void stopPouring(gameManager&, int) override {}
  Routine levelCompleted(gameManager&) override { return {}; }
  void goToNxtLvl(gameManager&) override { calls.push_back("goToNxtLvl"); }
  void goToNxtLvlWithTribleReward(gameManager&) override { calls.push_back("goToNxtLvlWithTribleReward"); }
  void restartGame(gameManager&) override {}
  void goHome(gameManager&) override {}
  // std::to_string of a double writes six decimals, so 5 would be noted as "addMoney 5.000000".
  void addMoney(gameManager&, double amount) override { calls.push_back("addMoney " + std::to_string(amount)); }
  void addGem(gameManager&, double amount) override {
    // Cut to a whole number, which makes a grant of 100 read "addGem 100", the text kGems expects.
    calls.push_back("addGem " + std::to_string(static_cast<int>(amount)));
  }
  void addStar(gameManager&, double) override {}
  void SetLabelSort(gameManager&, int) override {}
  void ShowTips(gameManager&, const std::string&) override {}
  void toggleHaptic(gameManager&) {}  // the haptics switch: no reward reaches it
  void OpenBanner(gameManager&) override {}
  void ShowMiniVideo(gameManager&) override {}
  void HideMiniVideo(gameManager&) override {}
  bool CheckShowMiniVideo(gameManager&) override { return false; }
  void ShowInterstitial(gameManager&, const std::string&) override {}
  void showRewardedAd(gameManager&, const std::string&) override {}
  bool IsAdReady(gameManager&, const std::string&, GameObject*) override { return false; }
  void clickMoreGame(gameManager&) override {}
  void openStoreForRating(gameManager&, bool) override {}
};

// Keeps the names of design events in the order they are sent and drops the other reports, so the
// tests see just what the ad requests send.
class DesignEvents final : public AnalyticsPort {
 public:
  std::vector<std::string> names;
  void ReportCohort(const std::string&, const std::string&) override {}
  void ReportLevelEntry(int) override {}
  void ReportLevelStart(int) override {}
  void ReportLevelEnd(int) override {}
  void ReportLevelStatus(int, const std::string&) override {}
  void ReportDesignEvent(const std::string& name) override { names.push_back(name); }
};

class AdFacadeTest : public ::testing::Test {
 protected:
  // The publisher is installed before the scene loads because the bridge registers its pause hook
  // as it wakes. The tick after the load lets the new objects run a first frame before the test
  // body.
  void SetUp() override {
    Publisher::Install(sdk);
    // The builder runs again on each load of this scene, which is how the reload test gets a new
    // controller; it captures this fixture, so it must not be run once the fixture is gone.
    SceneManager::Register("adScene", [this] { BuildScene(); });
    engine.LoadSceneNow("adScene");
    engine.tick(kFrame);
  }
  // The pause hook changes the time scale and the volume for the whole process; left at 0, they
  // would stop and mute the tests that follow.
  void TearDown() override {
    Time::SetTimeScale(1);
    Audio::SetMasterVolume(1);
    Publisher::Install(nullptr);
  }

  // What the game scene does with every load: the pair of single instances, a controller
  // with its ports, bound as it starts.
  void BuildScene() {
    AdFacade::CreateInstances(kPacing);
    GameObject* obj = GameObject::Create("manager");
    // Held inactive while the component and its ports are added, so the controller wakes with
    // flow, analytics and ads already set.
    obj->SetActive(false);
    gm = obj->AddComponent<gameManager>();
    gm->flow = flow;
    gm->ports.analytics = events;
    gm->ports.ads = facade;
    obj->SetActive(true);
    facade->BindController(*gm);
  }

  // Dereferences the single instance, so it may be called only while the bridge exists: after a
  // test destroys the bridge it must not be used again.
  moblike& Bridge() { return *moblike::instance.get(); }
  advert& Settings() { return *advert::instance.get(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kFrame);
  }
  // Counts over all the engine's objects, so a leftover duplicate shows even though the instance
  // pointer cannot reveal it.
  int ObjectsNamed(const std::string& name) {
    int n = 0;
    engine.ForEachObject([&](GameObject* go) { n += go->name() == name; });
    return n;
  }

  // Declared before the engine and so destroyed after it: scene objects can still reach the
  // publisher and the ports while the engine goes down. The facade is also the same one across
  // scene loads.
  std::shared_ptr<ScriptedPublisher> sdk = std::make_shared<ScriptedPublisher>();
  std::shared_ptr<RewardFlow> flow = std::make_shared<RewardFlow>();
  std::shared_ptr<DesignEvents> events = std::make_shared<DesignEvents>();
  std::shared_ptr<AdFacade> facade = std::make_shared<AdFacade>();
  Engine engine;
  // The controller of the latest load; BuildScene overwrites it each time.
  gameManager* gm = nullptr;
};

// One rewarded request and the publisher's answer to it, with the position it must open, the event
// it must send and the calls the flow must receive.
struct RequestCase {
  const char* request;
  AdResult result;
  const char* position;
  const char* designEvent;
  std::vector<std::string> granted;
};

class RewardRequests : public AdFacadeTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RewardRequests, SendTheirEventAtOnceAndRewardOnlyOnSuccess) {
  const RequestCase& c = GetParam();
  // Set before the request, since the scripted publisher picks its answer when the ad is opened
  // and not when it is delivered.
  sdk->outcome[c.position] = c.result;
  LogCapture log;
  facade->ShowRewardedVideo(c.request);
  EXPECT_EQ(Bridge().rewardedVideoFor, c.request);
  EXPECT_EQ(events->names, std::vector<std::string>{c.designEvent}) << "sent as the video is asked for";
  // The count is asserted because the next lines index the first entry.
  ASSERT_EQ(sdk->opens.size(), 1u);
  EXPECT_EQ(sdk->opens[0].position, c.position);
  EXPECT_TRUE(sdk->opens[0].withCallback);
  EXPECT_TRUE(flow->calls.empty()) << "nothing before the answer";

  ASSERT_EQ(sdk->Deliver(), 1);
  EXPECT_EQ(flow->calls, c.granted);
  std::vector<std::string> lines;
  for (const LogRecord& r : log.records())
    if (r.level == LogLevel::Info) lines.push_back(r.text);
  // Compared as a whole list: the fixed text, the request and the verdict, in that order. Any
  // further Info line in between fails the case, and NotReady logs the same verdict as Failed.
  const std::vector<std::string> expected{"rewardedVideoFor", c.request,
                                          c.result == AdResult::Success ? "isTrueTrue" : "isTrueFalse"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(events->names.size(), 1u) << "the answer sends nothing more";
}

const std::vector<std::string> kTriple{"goToNxtLvlWithTribleReward"};
const std::vector<std::string> kGems{"addGem 100"};
const std::vector<std::string> kNothing{};

// A position and its event stay the same whatever the answer; only the granted calls differ.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardRequests,
    ::testing::Values(
        RequestCase{"decoration", AdResult::Success, "gold_tpql", "RewardedForMoney_MatchPanel", kTriple},
        RequestCase{"decoration", AdResult::Failed, "gold_tpql", "RewardedForMoney_MatchPanel", kNothing},
        RequestCase{"decoration", AdResult::NotReady, "gold_tpql", "RewardedForMoney_MatchPanel", kNothing},
        RequestCase{"gems", AdResult::Success, "home_tpql", "RewardedForGems_ShopPanel", kGems},
        RequestCase{"gems", AdResult::Failed, "home_tpql", "RewardedForGems_ShopPanel", kNothing},
        RequestCase{"gems", AdResult::NotReady, "home_tpql", "RewardedForGems_ShopPanel", kNothing},
        // The mystery box pays on the controller itself (playMysteryBoxAnimation), not the flow.
        RequestCase{"mysteryBox", AdResult::Success, "double_tpql", "RewardedForMysterBox_MysteryPanel", kNothing},
        RequestCase{"mysteryBox", AdResult::Failed, "double_tpql", "RewardedForMysterBox_MysteryPanel", kNothing}));

// Three presses leave three requests waiting together, as nothing is delivered in between. Each
// one must open its own ad and send its own event, without being merged with the one before.
TEST_F(AdFacadeTest, EveryPressSendsItsEventEvenWhenTheVideosFail) {
  sdk->outcome["gold_tpql"] = AdResult::Failed;
  for (int press = 0; press < 3; ++press) facade->ShowRewardedVideo("decoration");
  EXPECT_EQ(events->names, std::vector<std::string>(3, "RewardedForMoney_MatchPanel"));
  EXPECT_EQ(sdk->Deliver(), 3);
  EXPECT_TRUE(flow->calls.empty());
}

// The near misses show that the match is exact: "Gems" differs in case, and "gold_tpql" is a
// position, not a request. The text is still stored on the bridge.
TEST_F(AdFacadeTest, AnUnknownRequestIsOnlyNoted) {
  for (const char* request : {"triple", "", "Gems", "gold_tpql"}) {
    // A new capture in each round, so one request's log line cannot satisfy the check for the
    // next.
    LogCapture log;
    facade->ShowRewardedVideo(request);
    EXPECT_TRUE(log.Contains("rewardedVideoFor"));
    EXPECT_EQ(Bridge().rewardedVideoFor, request);
  }
  EXPECT_TRUE(sdk->opens.empty());
  EXPECT_TRUE(events->names.empty());
}

TEST_F(AdFacadeTest, TheSettingsHolderForwardsItsRewardedVideoToTheBridge) {
  Settings().showRewardedVideo("gems");
  EXPECT_EQ(sdk->Opened("home_tpql"), 1);
  EXPECT_EQ(events->names, std::vector<std::string>{"RewardedForGems_ShopPanel"});
}

// The positions the shop, wheel, mystery box, props and album open themselves.
TEST_F(AdFacadeTest, FeaturePositionsRewardOnlyOnSuccessAndAlwaysAnswerOnce) {
  // Two of these, home_tpql and double_tpql, also serve the bridge's own requests; opened from
  // here they must send no event.
  for (const char* position : {"home_tpql", "gift_tpql", "rotary_tpql", "dj_tpql", "double_tpql", "skin_tpql"}) {
    for (AdResult result : {AdResult::Success, AdResult::Failed, AdResult::NotReady}) {
      sdk->outcome[position] = result;
      // Both are captured by reference, so the answers have to be delivered within this round,
      // before they go out of scope.
      int rewards = 0;
      std::vector<bool> answers;
      facade->OpenRewardedForReward(position, [&] { ++rewards; });
      // This form reports failure too, while the one above calls back just on success. After a
      // Failed answer the counts are 0 rewards and one false.
      facade->OpenRewarded(position, [&](bool success) { answers.push_back(success); });
      EXPECT_EQ(rewards + static_cast<int>(answers.size()), 0) << "nothing before the answer";
      sdk->Deliver();
      const bool success = result == AdResult::Success;
      EXPECT_EQ(rewards, success ? 1 : 0) << position;
      EXPECT_EQ(answers, std::vector<bool>{success}) << position;
    }
    // Two opens for each of three results.
    EXPECT_EQ(sdk->Opened(position), 6);
  }
  EXPECT_TRUE(events->names.empty()) << "their events are their features'";
}

// Destroys the bridge while two answers are outstanding. The publisher still calls both callbacks,
// hence the 2, but neither the gem reward nor the feature's own callback may run.
TEST_F(AdFacadeTest, AnAnswerAfterTheBridgeIsGoneGrantsNothing) {
  facade->ShowRewardedVideo("gems");
  int answers = 0;
  facade->OpenRewarded("rotary_tpql", [&](bool) { ++answers; });
  DestroyImmediate(Bridge().gameObject());
  EXPECT_EQ(sdk->Deliver(), 2);
  EXPECT_TRUE(flow->calls.empty());
  EXPECT_EQ(answers, 0);
}

// The first call finds no ready position and must not open anything; after the position becomes
// ready the same call opens it once. The answer is taken but grants nothing.
TEST_F(AdFacadeTest, CheckAndOpenOpensOnlyAReadyPosition) {
  Bridge().CheckAdAndOpenAd("game_in");
  EXPECT_TRUE(sdk->opens.empty());
  sdk->ready = {"game_in"};
  Bridge().CheckAdAndOpenAd("game_in");
  ASSERT_EQ(sdk->opens.size(), 1u);
  EXPECT_TRUE(sdk->opens[0].withCallback);
  sdk->Deliver();
  EXPECT_TRUE(flow->calls.empty());
}

TEST_F(AdFacadeTest, ThePauseHookStopsAndSilencesTheGameOnlyForHideAndShow) {
  ASSERT_TRUE(sdk->pauseHook) << "registered when the bridge woke";
  // One text sent to the hook, and the value that both the time scale and the volume must hold
  // afterwards.
  struct Step {
    const char* text;
    float expected;
  };
  // Starting from 0.5, which neither "hide" (0) nor "show" (1) sets, makes an ignored text visible
  // as an unchanged value.
  Time::SetTimeScale(0.5f);
  Audio::SetMasterVolume(0.5f);
  // Other texts leave whatever is set; "hide" and "show" set both.
  const Step steps[] = {{"pause", 0.5f}, {"", 0.5f}, {"Hide", 0.5f}, {"hide", 0},  {"SHOW", 0},
                        {"hide ", 0},    {"show", 1}, {"resume", 1}, {"hide", 0}, {"show", 1}};
  // The steps build on each other: "SHOW" expects 0 because the "hide" before it took effect and
  // the capitals are not matched.
  for (const Step& s : steps) {
    sdk->pauseHook(s.text);
    EXPECT_FLOAT_EQ(Time::timeScale(), s.expected) << '"' << s.text << '"';
    EXPECT_FLOAT_EQ(Audio::masterVolume(), s.expected) << '"' << s.text << '"';
  }
}

TEST_F(AdFacadeTest, ThePauseHookGoesWithTheBridge) {
  // Taken as a baseline, so the check is about the rebinding alone and not about how often the
  // hook was set during the load.
  const int sets = sdk->pauseHookSets;
  facade->BindController(*gm);
  EXPECT_EQ(sdk->pauseHookSets, sets) << "a rebinding does not register it again";
  DestroyImmediate(Bridge().gameObject());
  // The publisher's hook changes only through SetPauseHook, so an empty one here means it was
  // explicitly cleared and will not call into a destroyed bridge.
  EXPECT_FALSE(sdk->pauseHook);
}

TEST_F(AdFacadeTest, OnePairForTheRunAcrossSceneLoadsEachLevelBindingItsController) {
  // The addresses from the first load are the reference: the later loads must leave these same two
  // objects in place.
  moblike* bridge = &Bridge();
  advert* settings = &Settings();
  gameManager* first = gm;
  EXPECT_EQ(bridge->gameManagerScript.get(), first);
  EXPECT_EQ(settings->gameManagerScript.get(), first);
  for (int load = 0; load < 3; ++load) {
    engine.RequestSceneLoad("adScene");
    // The load is only requested above; these frames carry it out and run BuildScene again.
    Frames(2);
    EXPECT_EQ(moblike::instance.get(), bridge);
    EXPECT_EQ(advert::instance.get(), settings);
    EXPECT_EQ(ObjectsNamed("moblike"), 1) << "the load's copy removed itself";
    EXPECT_EQ(ObjectsNamed("advert"), 1);
    EXPECT_NE(gm, first);
    EXPECT_EQ(bridge->gameManagerScript.get(), gm);
    EXPECT_EQ(settings->gameManagerScript.get(), gm);
  }
  // The reward goes to the level playing now.
  facade->ShowRewardedVideo("decoration");
  sdk->Deliver();
  // The flow is shared by all the loads, so exactly one entry also shows that the reward was not
  // granted once for each controller.
  EXPECT_EQ(flow->calls, kTriple);
}

TEST_F(AdFacadeTest, ThePacingTimerWaitsOutAFirstSessionsFirstNinetySecondsAndIsNeverReset) {
  advert& a = Settings();
  facade->MarkFirstSession();
  ASSERT_TRUE(a.firstSession);
  // Clears what the fixture's first tick may have counted before the session was marked as the
  // first.
  a.timer = 0;
  while (Time::time() < advert::kFirstSessionGraceSeconds - 1) engine.tick(kFrame);
  // 89 × 60 is 5340 frames; the lower bound leaves room for rounding in the summed time.
  EXPECT_GT(engine.frameCount(), 5300) << "89 s of 1/60 s frames";
  EXPECT_EQ(a.timer, 0.0f);
  while (Time::time() < advert::kFirstSessionGraceSeconds + 10) engine.tick(kFrame);
  // The clock now stands 10 seconds past the grace period, and the timer must have counted just
  // those, give or take two frames.
  EXPECT_NEAR(a.timer, 10.0f, 2 * kFrame);
  // The gate hands over (to an interstitial that opens nothing) and keeps counting.
  a.timer = kPacing + 1;
  facade->ShowPacedInterstitial();
  // No frame runs between setting the timer and this check, so the value must be exactly equal; a
  // reset by the gate would show at once.
  EXPECT_EQ(a.timer, kPacing + 1);
  Frames(60);
  // Sixty frames add one second to the 61 set above, giving about 62.
  EXPECT_NEAR(a.timer, kPacing + 2, 2 * kFrame);
  EXPECT_TRUE(sdk->opens.empty());
}

TEST_F(AdFacadeTest, ThePacingTimerRunsFromTheStartOutsideAFirstSession) {
  advert& a = Settings();
  // Compared as a difference, because the fixture's own tick may already have moved the timer.
  const float before = a.timer;
  Frames(120);
  EXPECT_NEAR(a.timer - before, 2.0f, 2 * kFrame);
  // The timer is at about 2 seconds, far below the pacing of 60, and the publisher must see no
  // request.
  facade->ShowPacedInterstitial();
  EXPECT_TRUE(sdk->opens.empty());
}

}  // namespace
}  // namespace ss::test
