// Loading a level: the creation step, the start sequence and what loading reads from and
// writes to the save store.
#include <algorithm>
#include <set>

#include "FlowFixture.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"

namespace ss::test {
namespace {

// Loads levels from chosen store contents, channels and publisher settings, then checks the state
// that loading leaves behind. A test prepares the store and the fixture's objects, starts the game
// and reads the controller, the store and the recorded calls. Whatever loading reads must be in
// place before the start. The store outlives a second Start() in the same test, which is how later
// launches and repeated levels are played through. Two parameterised suites build on the same
// fixture for screen shapes and bought upgrades.
class LevelStart : public FlowFixture {};

// Relies on an empty store: the missing keys are what make loading write its first values and
// report a first session.
TEST_F(LevelStart, FirstLaunchWritesItsKeysAndShowsLevelOne) {
  Start();
  EXPECT_EQ(Store().LoadString("firstTime"), "done");
  EXPECT_EQ(Store().LoadString("haptic"), "on");
  EXPECT_EQ(Store().LoadIntList("unlockedCones"), (std::vector<std::int32_t>{0}));
  auto cohort = Store().LoadString("cohort");
  auto cohort2 = Store().LoadString("cohort2");
  // Both values are optionals, so the test stops here rather than dereference an empty one below.
  ASSERT_TRUE(cohort && cohort2);
  EXPECT_TRUE(*cohort == "cohort_0" || *cohort == "cohort_1") << *cohort;
  EXPECT_TRUE(*cohort2 == "cohort_2" || *cohort2 == "cohort_3") << *cohort2;
  // The group is drawn, so either name passes above; what counts here is that the reported group
  // is the stored one.
  EXPECT_EQ(calls.Count("cohort", "cohort=" + *cohort), 1);
  EXPECT_EQ(calls.Count("cohort", "cohort2=" + *cohort2), 1);
  EXPECT_EQ(calls.Count("firstSession"), 1);
  EXPECT_EQ(gm->level, 1);
  EXPECT_EQ(gm->levelLabel->text(), "关卡1");
  EXPECT_TRUE(Active(gm->tutorial[0]));
  EXPECT_FALSE(Active(gm->tutorial[1]));
  EXPECT_TRUE(feedback->on) << "the first launch switches haptics on";
  // Child 0 of the button is the picture for haptics on, child 1 the one for off; exactly one of
  // them may show.
  EXPECT_TRUE(Active(Ref<GameObject>(ChildOf(gm->hapticBtn.get(), 0))));
  EXPECT_FALSE(Active(Ref<GameObject>(ChildOf(gm->hapticBtn.get(), 1))));

  // The next start finds every key: nothing is drawn, marked or reported again.
  calls.Clear();
  // Pins the group to a known value, whichever was drawn before, so the last check can show that
  // the start left it alone.
  Store().SaveString("cohort", "cohort_1");
  Start();
  EXPECT_EQ(calls.Count("cohort"), 0);
  EXPECT_EQ(calls.Count("firstSession"), 0);
  EXPECT_EQ(Store().LoadString("cohort"), "cohort_1");
}

TEST_F(LevelStart, TheTwoStartEventsWaitForTheStatisticsModuleAndTheLevelEntryDoesNot) {
  publisher->statistics = false;
  Start();
  EXPECT_EQ(calls.Count("event", "app_loading_show"), 0);
  EXPECT_EQ(calls.Count("event", "app_home_show"), 0);
  EXPECT_EQ(calls.Count("levelEntry", "1"), 1);
}

TEST_F(LevelStart, StartSequenceCallsOutInItsOrder) {
  Start();
  // The creation step reports before anything of the start sequence.
  const std::vector<std::pair<std::string, std::string>> order = {{"event", "app_loading_show"},
                                                                  {"loadAllSaveData", ""},
                                                                  {"initPhotoPanel", ""},
                                                                  {"event", "app_home_show"},
                                                                  {"openAdWhenReady", "mini_video"},
                                                                  {"checkDate", ""},
                                                                  {"levelEntry", "1"},
                                                                  {"populateGallery", ""},
                                                                  {"checkFreeSpins", ""},
                                                                  {"updateShop", ""},
                                                                  {"bindController", ""}};
  // Starting at -1 lets the first call sit at index 0; each later one must then come strictly
  // after the one before.
  int last = -1;
  for (const auto& [what, arg] : order) {
    // An empty argument matches by name alone. The two "event" entries share a name, so only their
    // arguments tell them apart.
    int at = arg.empty() ? calls.IndexOf(what) : calls.IndexOf(what, arg);
    EXPECT_GT(at, last) << what << " " << arg;
    last = at;
  }
  EXPECT_EQ(gameManager::Instance.get(), gm);
  EXPECT_EQ(ads->bound.get(), gm);
  EXPECT_EQ(engine.targetFrameRate, 60);
  EXPECT_TRUE(Active(gm->miniVideo));
  EXPECT_FALSE(Active(gm->G_GengDuoJingCai)) << "the publisher does not ask for more games";
  EXPECT_EQ(calls.Count("hongbao"), 0) << "only the \"opposd\" channel checks the red envelope";
  EXPECT_TRUE(gm->dataController) << "a recorder for this level";
  EXPECT_TRUE(gm->isChinese);
  EXPECT_EQ(gm->starLabel->text(), "0") << "addStar(0) refreshes the star label";

  // The banner opens once, 3 s after the start.
  EXPECT_EQ(calls.Count("openAd", "banner"), 0);
  RunFor(3.1);
  ASSERT_EQ(calls.Count("openAd", "banner"), 1);
  // The timer can only fire on a frame, so the opening may miss 3.0 s by a frame or so.
  EXPECT_NEAR(calls.First("openAd", "banner")->time, 3.0, 1.5 * kFrame);
  // A second wait of the same length would expose a timer that repeats.
  RunFor(3);
  EXPECT_EQ(calls.Count("openAd", "banner"), 1);
}

TEST_F(LevelStart, WheelButtonBreathesInThreeStepsForever) {
  Start();
  Transform& wheel = gm->turnTableBtn->transform();
  // One loop lasts 1.5 s: down to 0.8 at 0.6 s, up to 1.05 at 1.35 s, back to 1.0 at 1.5 s. Each
  // wait ends on one of these turning points.
  RunFor(0.6);
  EXPECT_NEAR(wheel.localScale().x, 0.8f, 0.02f);
  RunFor(0.75);
  EXPECT_NEAR(wheel.localScale().x, 1.05f, 0.02f);
  RunFor(0.15);
  EXPECT_NEAR(wheel.localScale().x, 1.0f, 0.02f);
  // 15 * 1.5 = 22.5 s of whole loops, then 0.6 s more to land on the small end again.
  RunFor(15 * 1.5 + 0.6);  // fifteen loops later it still breathes
  EXPECT_NEAR(wheel.localScale().x, 0.8f, 0.02f);
}

TEST_F(LevelStart, OpenersFollowTheChannel) {
  // The channel governs the red envelope check and moreGames governs the button; the start
  // sequence test covers both with their other outcome.
  publisher->channel = "opposd";
  publisher->moreGames = true;
  Start();
  EXPECT_EQ(calls.Count("hongbao"), 1);
  EXPECT_TRUE(Active(gm->G_GengDuoJingCai));
}

TEST_F(LevelStart, AbsentPublisherReportsNoCustomEvents) {
  publisher->present = false;
  Start();
  EXPECT_EQ(calls.Count("event"), 0);
}

struct ScreenCase {
  int width, height;
  float fieldOfView;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to name the failing case
// instead of dumping the struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class LevelStartScreen : public LevelStart, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LevelStartScreen, TallScreensWidenTheMainCamera) {
  // The screen size has to be set before the start, because the camera is adjusted during loading.
  engine.screenWidth = GetParam().width;
  engine.screenHeight = GetParam().height;
  Start();
  ASSERT_TRUE(Camera::main());
  EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, GetParam().fieldOfView);
}

// The last two cases fix the limit: 1900 / 1000 = 1.9 keeps 60, while 1901 / 1000 = 1.901 already
// widens to 70. The first two are ratios of about 2.17 and 1.78.
INSTANTIATE_TEST_SUITE_P(Table, LevelStartScreen,
                         ::testing::Values(ScreenCase{1080, 2340, 70}, ScreenCase{1080, 1920, 60},
                                           ScreenCase{1000, 1900, 60}, ScreenCase{1000, 1901, 70}));

TEST_F(LevelStart, CountersShowTheStoredAmountsInCompactForm) {
  Store().SaveDouble("money", 1500);
  // 2,500,000,000 is more than a 32-bit int can hold, so this also checks that the amount stays a
  // double up to the label.
  Store().SaveDouble("gem", 2500000000.0);
  Store().SaveDouble("star", 7);
  Store().SaveInt("level", 3);
  Start();
  EXPECT_EQ(gm->money, 1500);
  EXPECT_EQ(gm->moneyLabel->text(), "1.5K");
  for (auto& label : gm->gemLabel) EXPECT_EQ(label->text(), "2.5B");
  EXPECT_EQ(gm->starLabel->text(), "7");
  EXPECT_EQ(gm->levelLabel->text(), "关卡3");
  EXPECT_FALSE(Active(gm->tutorial[0]));
}

TEST_F(LevelStart, DamagedStoredValuesAreRefusedByName) {
  // Each bad value falls back on its own: money to 0, the level to 1, the cone to 0. Each one also
  // logs an error that quotes its key.
  Store().SaveDouble("money", -40);
  Store().SaveInt("level", -2);
  Store().SaveInt("equippedCone", 99);
  Store().SaveString("cohort", "cohort_1");  // the group that shows the equipped cone
  // The capture must exist before the start, since the errors are logged while loading.
  LogCapture log;
  Start();
  EXPECT_EQ(gm->money, 0);
  EXPECT_EQ(gm->level, 1);
  EXPECT_EQ(gm->coneID, 0);
  EXPECT_TRUE(log.Contains("\"money\"", LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"level\"", LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"equippedCone\"", LogLevel::Error));
}

TEST_F(LevelStart, DesignedLevelSetsTargetsShapeConeAndStudio) {
  Store().SaveInt("level", 4);
  Store().SaveString("cohort", "cohort_1");
  Store().SaveInt("equippedCone", 2);
  Start();
  EXPECT_FALSE(gm->proceduralLvl);
  // Levels count from 1 and the design list from 0, so level 4 uses entry 3, and with it the model
  // "iceCream3" checked below.
  EXPECT_EQ(gm->levelId, 3);
  EXPECT_EQ(gm->Targets, levels->levelData[3].flavorTargets) << "the level's own list, not a copy";
  // The sum of the level's flavour targets, against which the progress bar is measured.
  EXPECT_EQ(gm->maxXp, 200);
  EXPECT_EQ(gm->curTargets, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(machine->stackRadii, shapes->iceCreamData[1].stackRadii);
  EXPECT_EQ(gm->coneID, 2);
  EXPECT_EQ(gm->equippedCone, 2);
  for (int i = 0; i < kCones; ++i) EXPECT_EQ(Active(gm->cones[i]), i == 2) << "cone " << i;
  // The studio: the cone copy 200 to the left of the shown cone, the target model at −200.
  ASSERT_TRUE(gm->_objShowPrefab);
  EXPECT_EQ(gm->_objShowPrefab->name(), "conePrefab2");
  EXPECT_TRUE(gm->_objShowPrefab->activeSelf());
  // The shown cone stands at x = 1, so its copy belongs at 1 - 200 = -199, not at -200 like the
  // target model.
  EXPECT_NEAR(gm->_objShowPrefab->transform().position().x, 1.0f - 200.0f, 1e-4f);
  ASSERT_TRUE(flow->targetModel());
  EXPECT_EQ(flow->targetModel()->name(), "iceCream3");
  EXPECT_EQ(flow->targetModel()->transform().position(), Vector3(-200, 0, 0));
  // Two renders: each picture its own 1024 × 1024 texture, pivot at the corner.
  ASSERT_TRUE(gm->targetImg->sprite && gm->matchTargetImg->sprite);
  // With one shared texture, the second render would overwrite the first picture.
  EXPECT_NE(gm->targetImg->sprite->texture(), gm->matchTargetImg->sprite->texture());
  EXPECT_EQ(gm->targetImg->sprite->texture()->width(), 1024);
  EXPECT_EQ(gm->targetImg->sprite->texture()->height(), 1024);
  EXPECT_EQ(gm->targetImg->sprite->pivot(), Vector2(0, 0));
  EXPECT_EQ(gm->targetImg->color.a, 1.0f);
  // The dispenser was prepared for this level's taps.
  EXPECT_EQ(dispenser->gameManagerScript.get(), gm);
}

TEST_F(LevelStart, ProceduralLevelIsTheSameEveryTimeAndLeavesTheGeneratorAlone) {
  Store().SaveInt("level", 9);
  Store().SaveString("cohort", "cohort_0");  // the old configuration draws the cone too
  Store().SaveString("cohort2", "cohort_3");
  // With the groups and this mark already stored, no first-launch draw can disturb the generator
  // state compared below.
  Store().SaveString("firstTime", "done");
  Random::InitState(12345);
  const Random::State before = Random::state();
  Start();
  EXPECT_EQ(Random::state(), before) << "the level's draws come from a seed of their own";
  ASSERT_TRUE(gm->proceduralLvl);
  // A procedural level borrows one of the first five designs for its targets, so the index must
  // lie in 0 to 4.
  EXPECT_GE(gm->levelId, 0);
  EXPECT_LT(gm->levelId, 5);
  // A set drops duplicates, so three entries left over means that no flavour was drawn twice.
  const std::set<int> distinct(gm->proceduralFlavors.begin(), gm->proceduralFlavors.end());
  EXPECT_EQ(distinct.size(), 3u) << "each tap its own flavour";
  for (int f : gm->proceduralFlavors) EXPECT_TRUE(f >= 0 && f < kFlavours) << f;
  EXPECT_TRUE(gm->coneID >= 0 && gm->coneID < kCones);
  EXPECT_EQ(gm->Targets, levels->levelData[static_cast<std::size_t>(gm->levelId)].flavorTargets);
  // Taken as copies, because the second start loads the level again and the results are compared
  // with these.
  const int levelId = gm->levelId, cone = gm->coneID;
  const std::vector<int> drawn = gm->proceduralFlavors;

  // A different seed must not change the level: the same level number has to give the same design,
  // flavours and cone.
  Random::InitState(999);  // whatever else the game drew meanwhile
  Start();
  EXPECT_TRUE(gm->proceduralLvl);
  EXPECT_EQ(gm->levelId, levelId);
  EXPECT_EQ(gm->proceduralFlavors, drawn);
  EXPECT_EQ(gm->coneID, cone);
}

TEST_F(LevelStart, OldConfigurationHidesGemsAndTheShopBadgeAndDrawsConesFromLevelThree) {
  Store().SaveString("cohort", "cohort_0");
  Store().SaveInt("equippedCone", 3);
  std::set<int> cones;
  // Levels 1 and 2 must keep cone 0 and the ten levels from 3 on each add their cone to the set.
  // Were the equipped cone 3 used instead, the set would hold one value.
  for (int level = 1; level <= 12; ++level) {
    Store().SaveInt("level", level);
    Start();
    ASSERT_TRUE(gm->isOldConfig);
    for (auto& label : gm->gemLabel) EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_FALSE(gm->coneShopAlert->parentObject()->activeSelf());
    if (level < 3) {
      EXPECT_EQ(gm->coneID, 0) << "level " << level;
    }
    if (level >= 3) cones.insert(gm->coneID);
  }
  EXPECT_GT(cones.size(), 1u) << "the cone is a draw, not the equipped one";
}

// Flavours A, B, C of a reused design become the drawn ones tap by tap; every colour is
// compared as the model had it, so a swap of two flavours does not chain.
TEST_F(LevelStart, ProceduralRecolouringMapsEachDesignedFlavourOnceToItsDrawnOne) {
  // With only three flavours and no repeats, a draw has just six possible orders, so the loop
  // below can be expected to meet the plain swap.
  flavors->flavorData.resize(3);  // three flavours: every draw is a permutation of them
  // Gives every design the same flavours, so the expected colours follow from the draw alone: the
  // swirl uses taps 0 and 1, the topping tap 2.
  for (auto& level : levels->levelData) level.flavors = {0, 1, 2};
  Store().SaveString("cohort", "cohort_1");
  bool sawSwap = false;
  for (int level = 6; level < 60; ++level) {
    Store().SaveInt("level", level);
    Start();
    ASSERT_TRUE(gm->proceduralLvl);
    const auto& drawn = gm->proceduralFlavors;
    GameObject* model = flow->targetModel();
    ASSERT_TRUE(model);
    MaterialPtr swirl = ChildOf(model, 0)->GetComponent<MeshRenderer>()->material();
    MaterialPtr topping = ChildOf(model, 1)->GetComponent<MeshRenderer>()->material();
    EXPECT_EQ(swirl->GetColor("_Color1").ToHex(), Cream(drawn[0]).ToHex()) << "level " << level;
    EXPECT_EQ(swirl->GetColor("_Color2").ToHex(), Cream(drawn[1]).ToHex()) << "level " << level;
    EXPECT_EQ(topping->color().ToHex(), Cream(drawn[2]).ToHex()) << "level " << level;
    // For the draw 1, 0, 2, flavour 0 becomes 1 and flavour 1 becomes 0. Replacing one after the
    // other on the live colours would turn 0 into 1 and then back into 0, leaving both swirl
    // colours the same.
    sawSwap |= drawn == std::vector<int>{1, 0, 2};
    // The template keeps the designed colours for the next level.
    auto* original = ChildOf(gm->iceCreams[static_cast<std::size_t>(gm->levelId)].get(), 0)
                         ->GetComponent<MeshRenderer>()
                         ->sharedMaterial()
                         .get();
    // Recolouring must touch only the shown model. If it changed the template, a later level using
    // this design would look for designed colours that are no longer there.
    EXPECT_EQ(original->GetColor("_Color1").ToHex(), Cream(0).ToHex());
  }
  // The draws depend on the level and not on the shared generator, so this outcome is the same on
  // every run.
  EXPECT_TRUE(sawSwap) << "some level swaps the first two flavours (A, B to B, A)";
}

TEST_F(LevelStart, RatingPromptCountsFourStartsThenHidesAndStartsOver) {
  // One entry per start, giving the count stored afterwards. The fifth start removes the key and
  // hides the panel, and the sixth counts from 1 again.
  const std::vector<std::optional<int>> stored = {1, 2, 3, 4, std::nullopt, 1};
  for (std::size_t start = 0; start < stored.size(); ++start) {
    Start();
    SCOPED_TRACE("start " + std::to_string(start + 1));
    if (stored[start]) {
      EXPECT_EQ(Store().LoadInt("sessionCount"), stored[start]);
      EXPECT_TRUE(Active(gm->ratingPanel));
    } else {
      EXPECT_FALSE(Store().Exists("sessionCount"));
      EXPECT_FALSE(Active(gm->ratingPanel));
    }
  }
  // The sixth start left the count at 1. Unanswered, the next would store 2, so a count still at 1
  // shows that the answer stops it.
  Store().SaveBool("ratingGiven", true);
  Start();
  EXPECT_EQ(Store().LoadInt("sessionCount"), 1) << "an answered rating stops the count";
  EXPECT_TRUE(Active(gm->ratingPanel));
}

struct ShopCase {
  // Upgrades bought so far; empty means the key was never saved, which must act like 0.
  std::optional<int> bg;
  bool upgradeShown;
  // How many background elements show, counted from the first.
  int dressingShown;
};
void PrintTo(const ShopCase& c, std::ostream* os) {
  *os << "bg " << (c.bg ? std::to_string(*c.bg) : std::string("absent"));
}

class LevelStartShop : public LevelStart, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(LevelStartShop, UpgradeButtonShowsUntilEveryUpgradeIsBought) {
  // Saves only when there is a value, so the absent case really runs without the key.
  if (GetParam().bg) Store().SaveInt("bg", *GetParam().bg);
  Start();
  EXPECT_EQ(Active(gm->shopUpgradeBtn), GetParam().upgradeShown);
  // The shop is asked to set up the button once when it shows and not at all when it is hidden.
  EXPECT_EQ(calls.Count("setUpgradeBtn"), GetParam().upgradeShown ? 1 : 0);
  EXPECT_EQ(calls.Count("upgradeBtnState"), GetParam().upgradeShown ? 1 : 0);
  if (GetParam().upgradeShown) {
    // Child 2 of the button carries the price, in the same compact form as the counters.
    EXPECT_EQ(ChildOf(gm->shopUpgradeBtn.get(), 2)->GetComponent<Label>()->text(), "1.23K");
  }
  // The elements fill up from the front: with 2 bought, elements 0 and 1 are on and the rest stay
  // off.
  for (int i = 0; i < kBgElements; ++i) EXPECT_EQ(Active(gm->bgElements[i]), i < GetParam().dressingShown) << i;
}

// The limit lies between the last two cases: 3 still offers an upgrade, 4 hides the button.
INSTANTIATE_TEST_SUITE_P(Table, LevelStartShop,
                         ::testing::Values(ShopCase{std::nullopt, true, 0}, ShopCase{0, true, 0}, ShopCase{2, true, 2},
                                           ShopCase{3, true, 3}, ShopCase{4, false, 4}));

TEST_F(LevelStart, HapticsFollowTheStoredSetting) {
  // Marks the first launch as done, so loading does not switch haptics on; with no "haptic" key
  // stored, the setting stays off.
  Store().SaveString("firstTime", "done");
  Start();
  EXPECT_FALSE(feedback->on);
  EXPECT_FALSE(Active(Ref<GameObject>(ChildOf(gm->hapticBtn.get(), 0))));
  EXPECT_TRUE(Active(Ref<GameObject>(ChildOf(gm->hapticBtn.get(), 1))));
}

TEST_F(LevelStart, ShopBadgeShowsWhenSomeConeIsAffordable) {
  meta->affordable = true;
  Start();
  EXPECT_TRUE(Active(gm->coneShopAlert));
  // The second start checks the other direction with the same store: the badge follows the present
  // answer, not the last one.
  meta->affordable = false;
  Start();
  EXPECT_FALSE(Active(gm->coneShopAlert));
}

TEST_F(LevelStart, LevelElevenShowsItsHint) {
  // No level is saved here, so 11 can only come from the test setting.
  testLevel = 11;
  Start();
  EXPECT_EQ(gm->level, 11) << "the test level wins over the stored one";
  EXPECT_TRUE(Active(gm->tutorial[1]));
  EXPECT_FALSE(Active(gm->tutorial[0]));
}

TEST_F(LevelStart, HuaweiSdPlaysItsOwnLevelsWithTheModelsSwapped) {
  // A copy with its own address but equal contents, so the pointer comparison below can tell the
  // channel's configuration from the default one.
  auto channelLevels = std::make_shared<levelConfig>(*levels);
  Resources::RegisterAsset<levelConfig>("levelConfigHuaweiSd", [channelLevels] { return channelLevels; });
  publisher->channel = "huaweisd";
  // The swap reaches slots 20 to 29, so it needs thirty models.
  targetModels = 30;
  engine.LoadSceneNow("game");  // the creation step runs as the controller wakes
  EXPECT_EQ(gm->_levelConfig, channelLevels);
  // For k = 3, slot 3 holds "iceCream23" and slot 23 holds "iceCream3". The slots from 10 to 19
  // take no part, which the check after the loop samples.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(gm->iceCreams[k]->name(), "iceCream" + std::to_string(20 + k));
    EXPECT_EQ(gm->iceCreams[20 + k]->name(), "iceCream" + std::to_string(k));
  }
  EXPECT_EQ(gm->iceCreams[10]->name(), "iceCream10");
}

TEST_F(LevelStart, HuaweiSdWithTooFewModelsKeepsThemInPlace) {
  Resources::RegisterAsset<levelConfig>("levelConfigHuaweiSd", [this] { return levels; });
  publisher->channel = "huaweisd";
  // Set up before the scene loads, because the swap is tried as the controller wakes.
  LogCapture log;
  engine.LoadSceneNow("game");
  EXPECT_TRUE(log.Contains("gameManager.iceCreams", LogLevel::Error));
  // The first slot keeps its own model: with the upper slots lacking, the swap is refused rather
  // than done in part.
  EXPECT_EQ(gm->iceCreams[0]->name(), "iceCream0");
}

}  // namespace
}  // namespace ss::test
