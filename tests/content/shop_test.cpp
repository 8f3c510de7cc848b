// The cone shop and the shop upgrade in the game scene, pressed through the input module
// as a player presses them: the first launch's shop, the alert badge's rules, the epic
// page, the highlight's hops and the prize, the shortage toast, the upgrade paid with
// money or with the "gift_tpql" video up to the last piece of dressing and across a
// reload, and the epic-cone pickers' use of the engine's generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "flow/calcUtils.h"
#include "game_scene_fixture.h"
#include "meta/MetaParts.h"
#include "meta/shopManager.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageView.h"
#include "shop_fakes.h"
#include "support/CrashImages.h"
#include "ui/ToastHandler.h"
#include "ui/ToastManager.h"

namespace ss::test {
namespace {

// The 36 cone ids, 0 to 35, in rising order without the given ones: AllBut({19, 22, 25}) has 33
// entries and AllBut({}) has 36.
std::vector<std::int32_t> AllBut(std::initializer_list<int> locked) {
  std::vector<std::int32_t> ids;
  for (int id = 0; id < 36; ++id)
    if (std::find(locked.begin(), locked.end(), id) == locked.end()) ids.push_back(id);
  return ids;
}

class ShopTest : public GameSceneTest {
 protected:
  SaveStore& Store() { return SaveStore::Default(); }

  // The next level load with what the store holds now, the test's ports installed.
  void Reload() {
    // The load makes a new game manager, so gm is read again afterwards. References taken before
    // this call, such as one from Shop(), belong to the old scene. The fakes are new as well and
    // go in after two ticks: they hold nothing from earlier steps, and what the scene asked its
    // ports while starting did not pass through them.
    engine.LoadSceneNow("game");
    Tick(2);
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    fakes = ShopFakes();
    fakes.InstallOn(*gm);
  }
  shopManager& Shop() { return *gm->objShopPanel->GetComponent<shopManager>(); }
  GameObject* Item(int id) { return Shop().items.at(static_cast<std::size_t>(id)).get(); }
  // A card's parts are found by child index: 1 is the lock cover, 2 the equipped mark, 3 the
  // picture. Reordering the children of the card breaks the three checks below.
  GameObject* Part(int id, int child) { return &Item(id)->transform().GetChild(child)->gameObject(); }
  bool Locked(int id) { return Part(id, 1)->activeSelf(); }
  bool Equipped(int id) { return Part(id, 2)->activeSelf(); }
  bool Pictured(int id) { return Part(id, 3)->activeSelf(); }
  void OpenShop() {
    Click(GameObject::Find("shopBtn"));
    TickSeconds(0.3f);
    ASSERT_TRUE(gm->objShopPanel->activeSelf());
  }
  // A missing list reads as an empty one, so this cannot tell the two apart.
  std::vector<std::int32_t> Unlocked() { return Store().LoadIntList("unlockedCones").value_or(std::vector<std::int32_t>{}); }
  GameObject* Upgrade() { return gm->shopUpgradeBtn.get(); }
  std::string UpgradePrice() { return Upgrade()->transform().GetChild(2)->gameObject().GetComponent<Label>()->text(); }
  int Shown() {
    return static_cast<int>(std::count_if(gm->bgElements.begin(), gm->bgElements.end(),
                                          [](const Ref<GameObject>& e) { return e->activeSelf(); }));
  }
  // Asks about the whole hierarchy, because the label also counts as hidden when a parent of it is
  // switched off.
  bool VideoFace() { return gm->videoLabel->gameObject()->activeInHierarchy(); }
  bool Interactable() { return Upgrade()->GetComponent<Button>()->interactable(); }

  ShopFakes fakes;
};

TEST_F(ShopTest, AFirstLaunchOpensTheShopOnTheClassicPageWithTheFirstConeEquipped) {
  // This test keeps the scene loaded by SetUp and does not call Reload, so it installs the fakes
  // itself. Without them the "ShopOpen" reports would not be noted.
  fakes.InstallOn(*gm);
  EXPECT_EQ(Unlocked(), std::vector<std::int32_t>{0});
  EXPECT_FALSE(gm->coneShopAlert->activeSelf()) << "no gems yet";
  OpenShop();
  shopManager& shop = Shop();
  EXPECT_EQ(shop.scrollScript->currentPage(), 0);
  EXPECT_EQ(shop.costLabel->text(), "100");
  EXPECT_EQ(shop.tierCost, 100);
  EXPECT_TRUE(shop.costBtn->gameObject()->activeSelf());
  EXPECT_FALSE(shop.tipBtn->activeSelf());
  EXPECT_EQ(shop.tierLabel[1]->text(), shop.tierNamesChinese[0]);
  EXPECT_EQ(shop.tierLabel[1]->color, shop.tierColors[0]);
  // A page holds nine ids in order. Page 0 has 0 to 8, and with 0 owned the other eight are left.
  EXPECT_EQ(shop.lockedCones, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(!Locked(0) && Equipped(0) && Pictured(0));
  for (int id = 1; id < 36; ++id) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(Locked(id) && !Equipped(id) && !Pictured(id));
  }
  EXPECT_EQ(fakes.analytics->design, std::vector<std::string>{"ShopOpen"});
  // Shown again: reported again.
  gm->objShopPanel->SetActive(false);
  gm->objShopPanel->SetActive(true);
  EXPECT_EQ(fakes.analytics->design, (std::vector<std::string>{"ShopOpen", "ShopOpen"}));
}

TEST_F(ShopTest, TheAlertBadgeShowsWhenSomeLockedConeIsAffordable) {
  struct Case {
    const char* what;
    // Tells a store without the key apart from one with a list, which an empty vector alone could
    // not.
    bool listed;
    std::vector<std::int32_t> unlocked;
    double gem;
    bool shown;
  };
  const Case cases[] = {
      {"no list, 99 gems", false, {}, 99, false},
      {"no list, 100 gems", false, {}, 100, true},
      {"first launch, 100 gems", true, {0}, 100, true},
      {"first launch, 99 gems", true, {0}, 99, false},
      {"all unlocked", true, AllBut({}), 1e9, false},
      {"only epic locked, 200 gems", true, AllBut({18, 20, 26}), 200, true},
      {"only epic locked, 199 gems", true, AllBut({18, 20, 26}), 199, false},
      {"only premium locked, 250 gems", true, AllBut({35}), 250, true},
  };
  Store().SaveString("cohort", "cohort_1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.listed) {
      Store().SaveIntList("unlockedCones", c.unlocked);
    } else {
      // The store keeps its values from one case to the next, so the key has to be removed, not
      // just left unwritten.
      Store().Delete("unlockedCones");
    }
    Store().SaveDouble("gem", c.gem);
    // The badge is checked for a freshly loaded scene. With cones 18, 20 and 26 left, 199 gems
    // leave it hidden and 200 show it.
    Reload();
    EXPECT_EQ(gm->coneShopAlert->activeSelf(), c.shown);
  }
}

TEST_F(ShopTest, TheEpicPageSellsNothingAndKeepsThePriceShownBefore) {
  Store().SaveDouble("gem", 500);
  Reload();
  OpenShop();
  shopManager& shop = Shop();
  // Turned by its page dots, as a player turns it.
  Click(&gm->objShopPanel->transform().Find("card/content/pageDots/page1")->gameObject());
  // Read before the page has finished turning: the price changes with the press on the dot.
  EXPECT_EQ(shop.costLabel->text(), "150");
  TickSeconds(0.4f);
  Click(&gm->objShopPanel->transform().Find("card/content/pageDots/page2")->gameObject());
  TickSeconds(0.4f);
  EXPECT_EQ(shop.scrollScript->currentPage(), 2);
  EXPECT_FALSE(shop.costBtn->gameObject()->activeSelf());
  EXPECT_TRUE(shop.tipBtn->activeSelf());
  // The epic page hides the cost button and leaves the cost alone, so the 150 of page 1 is still
  // there.
  EXPECT_EQ(shop.tierCost, 150);
  EXPECT_EQ(shop.tierLabel[0]->text(), shop.tierNamesChinese[2]);
  EXPECT_EQ(shop.tierLabel[1]->color, shop.tierColors[2]);
  // Page 2 holds ids 18 to 26, and none of them is owned yet.
  EXPECT_EQ(shop.lockedCones.size(), 9u);
  // A swipe back to the premium page shows its price.
  shop.scrollScript->SetPage(3);
  // Called by hand after SetPage, so that the shop's labels and buttons are brought in line with
  // the page.
  shop.updateShop();
  EXPECT_EQ(shop.costLabel->text(), "250");
  EXPECT_TRUE(shop.costBtn->gameObject()->activeSelf());
}

// The highlight's path over the cards while the unlock runs, one entry per card it
// moves onto; the prize last.
class HopTest : public ShopTest, public ::testing::WithParamInterface<int> {};

TEST_P(HopTest, TheHighlightHopsOverTheLockedConesAndRestsOnThePrize) {
  const int locked = GetParam();
  std::vector<std::int32_t> unlocked;
  for (int id = 0; id < 36; ++id)
    if (id >= locked) unlocked.push_back(id);  // page 0 keeps ids 0 .. locked-1 locked
  Store().SaveIntList("unlockedCones", unlocked);
  // An owned cone of another page, since 30 / 9 gives page 3. The prize comes from page 0, so the
  // equipped mark has to move from one card to another.
  Store().SaveInt("equippedCone", 30);
  Store().SaveDouble("gem", 1000);
  Store().SaveString("cohort", "cohort_1");
  Reload();
  OpenShop();
  shopManager& shop = Shop();
  // Set here and not left to the page the shop opens on, because the ids expected below are all on
  // page 0.
  shop.scrollScript->SetPage(0);
  shop.updateShop();
  Tick();  // laid out where the page shows it
  ASSERT_EQ(static_cast<int>(shop.lockedCones.size()), locked);

  std::vector<int> path;
  // Listening starts before the press, so that no hop at the start of the animation is missed.
  shop.onHop.AddListener([&path](int id) { path.push_back(id); });
  Click(shop.costBtn->gameObject());
  ASSERT_FALSE(fakes.haptics->played.empty()) << "the cost button was not pressed";
  EXPECT_EQ(fakes.haptics->played.front(), HapticKind::ImpactLight);
  EXPECT_DOUBLE_EQ(*Store().LoadDouble("gem"), 900) << "paid before the animation";
  // A new cone is appended to the saved list, so the prize is known from its last entry while the
  // highlight is still moving.
  const int prize = Unlocked().back();
  EXPECT_EQ(Unlocked().size(), unlocked.size() + 1) << "the prize is saved before the animation";
  EXPECT_LT(prize, locked);

  Image* fx = shop.unlockFx.get();
  int frames = 0;
  // The limit of 600 frames ends the loop if the unlock never finishes. The check of the path
  // length then reports it.
  while (shop.unlocking() && frames < 600) {
    EXPECT_TRUE(Locked(prize)) << "the prize stays covered until the highlight rests";
    if (!path.empty()) {
      EXPECT_EQ(fx->gameObject()->parentObject(), Item(path.back())) << "rides on its card";
    }
    Tick();
    ++frames;
  }
  // Each pass starts on the first cone and then hops over every cone in turn.
  const int passes = locked < 5 ? 2 : 1;
  // With 4 locked cones there are two passes of 4 hops plus a starting entry each, so 10 entries.
  // With 5 there is one pass and 6 entries, with 9 one pass and 10.
  ASSERT_EQ(static_cast<int>(path.size()), (locked + 1) * passes);
  std::vector<int> hops;
  for (int pass = 0; pass < passes; ++pass) {
    // With 4 locked cones the second pass starts at entry 5. Its first entry repeats the cone of
    // the first hop, so it is left out of the collected hops.
    const auto start = path.begin() + pass * (locked + 1);
    EXPECT_EQ(start[0], start[1]) << "a pass begins on the cone of its first hop";
    hops.insert(hops.end(), start + 1, start + locked + 1);
  }
  EXPECT_EQ(static_cast<int>(hops.size()), locked < 5 ? 2 * locked : locked);
  EXPECT_EQ(hops.back(), prize);
  // As many different cones as were locked: none is skipped, and within a single pass none comes
  // twice.
  EXPECT_EQ(std::set<int>(hops.begin(), hops.end()).size(), static_cast<std::size_t>(locked));
  if (passes == 2) {
    // The second pass keeps the order of the first and is not shuffled again, so both end on the
    // prize.
    EXPECT_TRUE(std::equal(hops.begin(), hops.begin() + locked, hops.begin() + locked));
  }
  // 0.1 s a hop.
  EXPECT_NEAR(frames * kFrame, 0.1f * static_cast<float>(locked * passes), 3 * kFrame);

  EXPECT_EQ(fakes.haptics->played.back(), HapticKind::NotificationSuccess);
  EXPECT_EQ(Store().LoadInt("equippedCone"), prize);
  EXPECT_TRUE(!Locked(prize) && Equipped(prize) && Pictured(prize));
  EXPECT_FALSE(Equipped(30));
  EXPECT_TRUE(shop.unlockConfettiFx->activeSelf());
  EXPECT_EQ(std::count(shop.lockedCones.begin(), shop.lockedCones.end(), prize), 0);
  TickSeconds(0.25f);
  EXPECT_NEAR(fx->color.a, 0.0f, 1e-3f) << "the highlight fades out";
}

// 4 is the largest count with two passes, 5 the smallest with one, and 9 is a page with nothing
// owned yet.
INSTANTIATE_TEST_SUITE_P(FourOrFive, HopTest, ::testing::Values(4, 5, 9));

TEST_F(ShopTest, TooFewGemsShowsTheToastAndChangesNothing) {
  // One gem below the price of the first page, so the comparison is tested right at its limit.
  Store().SaveDouble("gem", 99);
  Reload();
  OpenShop();
  Click(Shop().costBtn->gameObject());
  ASSERT_EQ(ToastManager::Instance->ToastList.size(), 1u);
  EXPECT_EQ(ToastManager::Instance->ToastList[0]->text->text(), "钻石不足");
  EXPECT_EQ(Unlocked(), std::vector<std::int32_t>{0});
  EXPECT_DOUBLE_EQ(*Store().LoadDouble("gem"), 99);
  EXPECT_FALSE(Shop().unlocking());
}

TEST_F(ShopTest, AFinishedPageTakesNoGems) {
  Store().SaveIntList("unlockedCones", {0, 1, 2, 3, 4, 5, 6, 7, 8});
  Store().SaveDouble("gem", 1000);
  Reload();
  OpenShop();
  shopManager& shop = Shop();
  EXPECT_TRUE(shop.lockedCones.empty());
  // Called directly, without the button. The 1000 gems would cover the price, so only the empty
  // list of locked cones can stop the purchase.
  shop.unlockCone();
  EXPECT_DOUBLE_EQ(*Store().LoadDouble("gem"), 1000);
  EXPECT_EQ(Unlocked().size(), 9u);
  EXPECT_FALSE(shop.unlocking());
}

TEST_F(ShopTest, TappingAnUnlockedConeEquipsItAndALockedOneDoesNothing) {
  Store().SaveIntList("unlockedCones", {0, 4});
  Reload();
  OpenShop();
  Click(Item(4));
  EXPECT_EQ(Store().LoadInt("equippedCone"), 4);
  EXPECT_TRUE(Equipped(4));
  EXPECT_FALSE(Equipped(0));
  // Equipping gives one medium impact. The locked card below adds no second one, so the player
  // feels nothing from it.
  EXPECT_EQ(fakes.haptics->played, std::vector<HapticKind>{HapticKind::ImpactMedium});
  Click(Item(5));
  EXPECT_EQ(Store().LoadInt("equippedCone"), 4);
  EXPECT_FALSE(Equipped(5));
  EXPECT_EQ(fakes.haptics->played.size(), 1u);
}

TEST_F(ShopTest, TheUpgradePaidWithMoneyShowsTheNextPieceAndTheNextPrice) {
  Store().SaveDouble("money", 1000);
  Reload();
  ASSERT_TRUE(Upgrade()->activeSelf());
  EXPECT_EQ(UpgradePrice(), "200");
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(gm->ports.meta->getShopUpgradeCost(), 200);
  Click(Upgrade());
  EXPECT_EQ(Store().LoadInt("bg"), 1);
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(gm->bgElements[0]->activeSelf());
  EXPECT_DOUBLE_EQ(gm->money, 800);
  EXPECT_EQ(fakes.analytics->design, std::vector<std::string>{"ShopUpgrade"});
  EXPECT_TRUE(fakes.ads->positions.empty());
  // Compared exactly. Each upgrade multiplies the price by 1.2 held as a float, which is slightly
  // more than 1.2, and the product is kept as a double. With a double factor the result would be
  // 240 and this line would fail.
  EXPECT_EQ(gm->ports.meta->getShopUpgradeCost(), 240.00000953674316);
  EXPECT_EQ(UpgradePrice(), calcUtils::FormatNumber(240.00000953674316));
  // The rising prices.
  const double prices[] = {288.00002288818405, 345.60004119873213, 414.72006591797265};
  // The count is written straight to the store and the price follows, so it is worked out from the
  // saved value on each call. With 2 upgrades it is 200 * 1.2 * 1.2, about 288.
  for (int n = 2; n <= 4; ++n) {
    Store().SaveInt("bg", n);
    EXPECT_DOUBLE_EQ(gm->ports.meta->getShopUpgradeCost(), prices[n - 2]);
  }
}

TEST_F(ShopTest, WithTooLittleMoneyTheGiftVideoUpgradesAtOnce) {
  Store().SaveDouble("money", 100);
  Reload();
  fakes.publisher->ready = {"gift_tpql"};
  // The scene set up its button before the fakes were installed, so it does not know that the
  // video is ready. Both calls are repeated to bring the button up to date.
  gm->ports.meta->SetUpgradeBtn();
  gm->ports.meta->UpgradeBtnState();
  EXPECT_TRUE(VideoFace());
  EXPECT_FALSE(gm->costLabel->gameObject()->activeSelf());
  EXPECT_TRUE(Interactable());
  Image* ring = GameObject::Find("upGradeBtnBg")->GetComponent<Image>();
  EXPECT_EQ(ring->color, Color(0.5f, 0.5f, 0.5f, 1));

  Click(Upgrade());
  // The callback is still waiting in pending at this point, so the upgrade checked below did not
  // depend on the video's result. It costs no money, and "ShopUpgrade" is reported only for the
  // paid way.
  EXPECT_EQ(fakes.ads->positions, std::vector<std::string>{"gift_tpql"});
  EXPECT_EQ(Store().LoadInt("bg"), 1) << "given as the video opens";
  EXPECT_TRUE(gm->bgElements[0]->activeSelf());
  EXPECT_DOUBLE_EQ(gm->money, 100);
  EXPECT_DOUBLE_EQ(*Store().LoadDouble("money"), 100);
  EXPECT_TRUE(fakes.analytics->design.empty());

  // The video fails and is no longer ready: the upgrade stays, the button is refreshed.
  fakes.publisher->ready.clear();
  ASSERT_EQ(fakes.ads->pending.size(), 1u);
  // False reports a video that failed. The position was cleared first, so the refresh finds
  // neither a video nor enough money and turns the button off.
  fakes.ads->pending[0](false);
  EXPECT_FALSE(VideoFace());
  EXPECT_TRUE(gm->costLabel->gameObject()->activeSelf());
  EXPECT_FALSE(Interactable());
  EXPECT_EQ(Store().LoadInt("bg"), 1);
  EXPECT_TRUE(gm->bgElements[0]->activeSelf());
}

TEST_F(ShopTest, EnoughMoneyMakesTheRingBlue) {
  // Exactly the first price: an equal amount already counts as enough.
  Store().SaveDouble("money", 200);
  Reload();
  EXPECT_EQ(GameObject::Find("upGradeBtnBg")->GetComponent<Image>()->color, Color(0, 0.3568f, 1, 1));
  EXPECT_TRUE(Interactable());
  EXPECT_FALSE(VideoFace());
}

TEST_F(ShopTest, TheLastUpgradeHidesTheButtonAndEveryPieceStaysAfterAReload) {
  const int pieces = static_cast<int>(gm->bgElements.size());
  ASSERT_GE(pieces, 3);
  // One piece is left to buy. The money is far above any price reached by then, so it cannot be
  // what decides the result.
  Store().SaveInt("bg", pieces - 1);
  Store().SaveDouble("money", 1e9);
  Reload();
  EXPECT_EQ(Shown(), pieces - 1);
  Click(Upgrade());
  EXPECT_EQ(Store().LoadInt("bg"), pieces);
  EXPECT_FALSE(Upgrade()->activeSelf());
  EXPECT_EQ(Shown(), pieces);
  // The second load builds the scene from the saved count alone, with no press in between.
  Reload();
  EXPECT_EQ(Shown(), pieces);
  EXPECT_FALSE(Upgrade()->activeSelf());
}

TEST_F(ShopTest, TheEpicPickersDrawOnceFromTheEngineAndTheUnlockNotAtAll) {
  Store().SaveIntList("unlockedCones", AllBut({19, 22, 25}));
  Reload();
  OpenShop();
  shopManager& shop = Shop();
  const int candidates[] = {19, 22, 25};

  // The state is saved so that the draw can be repeated. After the picker has run, the generator
  // is wound back and the test makes the draw itself. The same index and the same end state show
  // that the picker drew once, over the three locked cones.
  const Random::State before = Random::state();
  GameObject* picture = nullptr;
  const int lent = shop.GetTempLockEpicCone(picture);
  const Random::State after = Random::state();
  Random::SetState(before);
  EXPECT_EQ(lent, candidates[Random::Range(0, 3)]);
  EXPECT_EQ(Random::state(), after) << "one draw from the engine's generator";
  ASSERT_NE(picture, nullptr);
  // The picture is handed over inactive and without a parent. It belongs to the caller, who has to
  // place it or destroy it, as the test does.
  EXPECT_FALSE(picture->activeSelf());
  EXPECT_EQ(picture->parentObject(), nullptr);
  EXPECT_EQ(Unlocked().size(), 33u) << "lending saves nothing";
  EXPECT_TRUE(Locked(lent));
  Destroy(picture);

  // Wound back to the same state, so the unlock picks the cone that was lent before and can be
  // compared with it.
  Random::SetState(before);
  GameObject* won = shop.UnlockEpicCone();
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(Random::state(), after);
  EXPECT_EQ(Unlocked().back(), lent);
  EXPECT_EQ(Store().LoadInt("equippedCone"), lent);
  EXPECT_TRUE(!Locked(lent) && Equipped(lent) && Pictured(lent));
  EXPECT_FALSE(won->activeSelf());
  EXPECT_EQ(won->parentObject(), nullptr);
  Destroy(won);

  // The gem unlock's shuffle has a generator of its own.
  Store().SaveDouble("gem", 1000);
  Store().SaveIntList("unlockedCones", {0});
  shop.scrollScript->SetPage(0);
  // Rebuilds the list of locked cones from the store, which has just been changed behind the
  // shop's back. unlockCone works from that list.
  shop.updateShop();
  const Random::State untouched = Random::state();
  shop.unlockCone();
  // Shows that the unlock really began. Otherwise an unchanged generator would prove nothing.
  EXPECT_TRUE(shop.unlocking());
  EXPECT_EQ(Random::state(), untouched);

  // Nothing left: no draw, no picture.
  Store().SaveIntList("unlockedCones", AllBut({}));
  const Random::State none = Random::state();
  // A known object put in as a marker: if it is still there after the call, the picker did not
  // write to its output when it had nothing to lend.
  GameObject* unset = Item(0);
  EXPECT_EQ(shop.GetTempLockEpicCone(unset), -1);
  EXPECT_EQ(unset, Item(0));
  EXPECT_EQ(shop.UnlockEpicCone(), nullptr);
  EXPECT_EQ(Random::state(), none);
}

TEST_F(ShopTest, TheEarnGemsButtonFollowsItsVideoWhileTheShopIsOpen) {
  fakes.InstallOn(*gm);
  // The button is shown when "home_tpql" is ready, but the press asks for "gems". The two names
  // are not interchangeable.
  fakes.publisher->ready = {"home_tpql"};
  OpenShop();
  EXPECT_TRUE(gm->objEarnGemBtn->activeSelf());
  fakes.publisher->ready.clear();
  // The check runs every 20 s. After 19 s it is not due, 1.5 s more takes it past the first one,
  // and another 20 s past the second. The ready set alone changes nothing until then.
  TickSeconds(19.0f);
  EXPECT_TRUE(gm->objEarnGemBtn->activeSelf()) << "checked every 20 s";
  TickSeconds(1.5f);
  EXPECT_FALSE(gm->objEarnGemBtn->activeSelf());
  fakes.publisher->ready = {"home_tpql"};
  TickSeconds(20.0f);
  EXPECT_TRUE(gm->objEarnGemBtn->activeSelf());
  Click(gm->objEarnGemBtn.get());
  EXPECT_EQ(fakes.ads->positions, std::vector<std::string>{"gems"});
  EXPECT_FALSE(gm->objEarnGemBtn->activeSelf()) << "put away once pressed";
}

// A cone bought with gems through the shop's buttons and equipped by its card is the one
// the next level shows on the counter and in the target studio.
TEST_F(ShopTest, AConeBoughtAndEquippedInTheShopIsTheNextLevelsCone) {
  Store().SaveString("cohort", "cohort_1");
  Store().SaveDouble("gem", 100);
  Reload();
  EXPECT_TRUE(gm->coneShopAlert->activeSelf());
  OpenShop();
  Click(Shop().costBtn->gameObject());
  // Eight locked cones make a single pass of 0.8 s, so 1.2 s is enough for the highlight to come
  // to rest.
  TickSeconds(1.2f);
  ASSERT_FALSE(Shop().unlocking());
  const int prize = Unlocked().back();
  // Cone 0 was owned already. A different prize makes the two taps below real changes.
  ASSERT_NE(prize, 0);
  // Back to the first cone, and again to the prize, by their cards.
  Click(Item(0));
  EXPECT_EQ(Store().LoadInt("equippedCone"), 0);
  Click(Item(prize));
  EXPECT_EQ(Store().LoadInt("equippedCone"), prize);
  EXPECT_DOUBLE_EQ(gm->gem, 0);

  Reload();
  EXPECT_EQ(gm->equippedCone, prize);
  for (int id = 0; id < static_cast<int>(gm->cones.size()); ++id) {
    SCOPED_TRACE(id);
    // Exactly one counter cone is on: the prize is shown and the others are hidden.
    EXPECT_EQ(gm->cones[static_cast<std::size_t>(id)]->activeSelf(), id == prize);
  }
  ASSERT_NE(gm->_objShowPrefab.get(), nullptr);
  // Searches for the prefab's name inside the object's name, so anything added to it when the
  // object was made does not matter.
  EXPECT_NE(gm->_objShowPrefab->name().find(gm->conePrefabs[static_cast<std::size_t>(prize)]->name()),
            std::string::npos);
  EXPECT_FALSE(gm->coneShopAlert->activeSelf()) << "no gems left";
}

// A kill right after any acknowledged save of a purchase (or during its hops) leaves the
// purchase whole or not made: the gems are never spent without the cone owned and
// equipped. The same for the shop upgrade: the money and the piece.
TEST_F(ShopTest, AKillAtAnyMomentOfAPurchaseLeavesItWholeOrNotMade) {
  // The store starts with 1000 gems and cone 0 owned, which is the "before" state each image is
  // compared with.
  Store().SaveDouble("gem", 1000);
  Reload();
  OpenShop();
  CrashImages images(data.str());
  Click(Shop().costBtn->gameObject());
  // An image is taken right after the press and then every 0.25 s, 2.5 s in total. The eight hops
  // take 0.8 s, so images fall before, during and after the animation.
  for (int i = 0; i < 10; ++i) {
    images.Take();
    TickSeconds(0.25f);
  }
  images.Stop();
  ASSERT_FALSE(Shop().unlocking());
  // The prize is random, so it is read from the finished purchase. The images are then compared
  // with it.
  const std::int32_t prize = Store().LoadInt("equippedCone").value_or(-1);
  ASSERT_NE(prize, 0);
  ASSERT_EQ(Unlocked(), (std::vector<std::int32_t>{0, prize}));
  int made = 0;
  for (std::size_t i = 0; i < images.size(); ++i) {
    // A new store opened on the image reads it as a restarted game would, with nothing carried
    // over from the running one.
    SaveStore s(images.dir(i));
    const double gem = s.LoadDouble("gem").value_or(-1);
    const auto cones = s.LoadIntList("unlockedCones").value_or(std::vector<std::int32_t>{});
    // A missing key means that no cone was chosen yet and counts as cone 0. A key that is there
    // but cannot be read gives -1, which fits neither state and fails the check.
    const std::int32_t equipped = s.Exists("equippedCone") ? s.LoadInt("equippedCone").value_or(-1) : 0;
    const bool before = gem == 1000 && cones == std::vector<std::int32_t>{0} && equipped == 0;
    // The three values have to change together. An image with 900 gems and still one cone fails
    // both conditions.
    const bool after = gem == 900 && cones == std::vector<std::int32_t>{0, prize} && equipped == prize;
    EXPECT_TRUE(before || after) << "image " << i << ": gem " << gem << ", " << cones.size() << " cones, equipped "
                                 << equipped;
    made += after ? 1 : 0;
  }
  // Without this the test would also pass if each image showed the state before the purchase.
  EXPECT_GT(made, 0) << "the purchase reached the disk";
}

TEST_F(ShopTest, AKillAtAnyMomentOfAnUpgradeLeavesTheMoneyAndThePieceTogether) {
  Store().SaveDouble("money", 1000);
  Reload();
  CrashImages images(data.str());
  Click(Upgrade());
  // One image after the press is enough here, since the upgrade has no animation and is saved by
  // the time the click returns.
  images.Take();
  images.Stop();
  ASSERT_EQ(Store().LoadInt("bg"), 1);
  for (std::size_t i = 0; i < images.size(); ++i) {
    SaveStore s(images.dir(i));
    const double money = s.LoadDouble("money").value_or(-1);
    // A missing key stands for no pieces bought, and an unreadable one gives -1 and fails.
    const std::int32_t bg = s.Exists("bg") ? s.LoadInt("bg").value_or(-1) : 0;
    // The first piece costs 200, so 1000 goes with 0 pieces and 800 with 1. Any other pair means
    // that one value was saved without the other.
    EXPECT_TRUE((money == 1000 && bg == 0) || (money == 800 && bg == 1)) << "image " << i << ": money " << money
                                                                         << ", bg " << bg;
  }
}

}  // namespace
}  // namespace ss::test
