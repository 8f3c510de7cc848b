// The controller's ad operations the scene's buttons and panels call: the reward buttons'
// requests, the mini video's rule, the more-games press and the rating prompt.
#include "FlowFixture.h"

namespace ss::test {
namespace {

// Starts the scene before adding the extra panels, so these are wired to a controller that is
// already awake. Clearing the record at the end drops the calls made while starting, and each test
// counts from zero.
class AdViews : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    Start();
    gm->mysteryBoxNextBtn = Obj("nextBtn", gm->mysteryBoxPanel.get(), false);
    gm->objPhotoPanel = Obj("photoPanel", nullptr, false);
    gm->objSpinPanel = Obj("spinPanel", nullptr, false);
    calls.Clear();
  }
};

struct RewardCase {
  const char* param;
  bool askedFor;  // passed on to the rewarded-video bridge
  bool nextShown;
};

class RewardRequests : public AdViews, public ::testing::WithParamInterface<RewardCase> {};

// Checks the number of matching calls and the size of the whole record, so a request sent under
// another name fails as well.
TEST_P(RewardRequests, GoToTheBridgeAndOnlyTheMysteryBoxShowsItsWayOnAtOnce) {
  const RewardCase& c = GetParam();
  gm->showRewardedAd(c.param);
  EXPECT_EQ(calls.Count("rewarded", c.param), c.askedFor ? 1 : 0);
  EXPECT_EQ(calls.calls.size(), c.askedFor ? 1u : 0u) << "nothing else is asked of the outside";
  // Reads the button's own flag; the box panel around it stays closed here.
  EXPECT_EQ(gm->mysteryBoxNextBtn->activeSelf(), c.nextShown);
}

// The last three rows are names this operation does not pass on. "Gems" differs from "gems" only
// in its capital, which shows that names are compared exactly.
INSTANTIATE_TEST_SUITE_P(Requests, RewardRequests,
                         ::testing::Values(RewardCase{"decoration", true, false}, RewardCase{"gems", true, false},
                                           RewardCase{"mysteryBox", true, true}, RewardCase{"gold_tpql", false, false},
                                           RewardCase{"", false, false}, RewardCase{"Gems", false, false}));

// Every interstitial position the game names, on the channels it tells apart: the four
// "oppo" ones open only there, the others everywhere, each press one request.
TEST_F(AdViews, TheChannelFilterHoldsBackTheOppoInterstitialsElsewhere) {
  struct Case {
    const char* type;
    bool oppoOnly;
  };
  // "Game_in" with a capital is not one of the four restricted names, so it opens on every
  // channel.
  const Case positions[] = {{"game_in", true},     {"extra_win", true},    {"extra_fail", true},
                            {"game_out", true},    {"exit_game", false},   {"level_win", false},
                            {"restart_game", false}, {"Game_in", false}};
  // "opposd" and "OPPO" are here to show that the channel must equal "oppo" exactly: a prefix or
  // another case does not count. So all eight positions open on "oppo" and four on each of the
  // others.
  for (const char* channel : {"oppo", "vivo", "opposd", "huaweisd", "local", "OPPO"}) {
    publisher->channel = channel;
    for (const Case& p : positions) {
      // Cleared for each press, so that both counts below concern one position on one channel.
      calls.Clear();
      gm->ShowInterstitial(p.type);
      const bool opens = !p.oppoOnly || std::string(channel) == "oppo";
      EXPECT_EQ(calls.Count("openAd", p.type), opens ? 1 : 0) << p.type << " on " << channel;
      EXPECT_EQ(calls.calls.size(), opens ? 1u : 0u);
    }
  }
}

TEST_F(AdViews, MiniVideoBelongsToTheHomeScreenAlone) {
  struct Case {
    bool playing;
    GameObject* openPanel;
    bool allowed;
  };
  // The rows try each condition alone and then both together. The panel pointers stay valid
  // because no row reloads the scene.
  const Case cases[] = {
      {false, nullptr, true},
      {true, nullptr, false},  // a level being played, no panel open
      {false, gm->objPhotoPanel.get(), false},
      {false, gm->objShopPanel.get(), false},
      {false, gm->objSpinPanel.get(), false},
      {false, gm->mysteryBoxPanel.get(), true},  // not one of the three
      {true, gm->objShopPanel.get(), false},
  };
  for (const Case& c : cases) {
    gm->gameStarted = c.playing;
    // Opened for this row and closed again after the check, so that no row sees the panel of an
    // earlier one.
    if (c.openPanel) c.openPanel->SetActive(true);
    EXPECT_EQ(gm->CheckShowMiniVideo(), c.allowed)
        << "playing " << c.playing << ", open " << (c.openPanel ? c.openPanel->name() : "none");
    if (c.openPanel) c.openPanel->SetActive(false);
  }
}

TEST_F(AdViews, ReadinessShowsTheOfferExactlyWhenReady) {
  GameObject* offer = Obj("offer", nullptr, false);
  // One placement is ready. Asking for the other afterwards has to hide the offer that the first
  // question has just shown.
  publisher->ready = {"home_tpql"};
  EXPECT_TRUE(gm->IsAdReady("home_tpql", offer));
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_FALSE(gm->IsAdReady("rotary_tpql", offer));
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_TRUE(gm->IsAdReady("home_tpql", nullptr)) << "an offer the scene left out is no error";
}

// The size is asserted first because the next checks index the record's first entry.
TEST_F(AdViews, MoreGamesOnlyReportsItsDesignEvent) {
  gm->clickMoreGame();
  ASSERT_EQ(calls.calls.size(), 1u);
  EXPECT_EQ(calls.calls[0].what, "design");
  EXPECT_EQ(calls.calls[0].arg, "GalleryOpen");
}

TEST_F(AdViews, RatingPutsThePromptAwayForGoodAndOpensTheStoreOnlyWhenAskedTo) {
  for (bool rate : {false, true}) {
    // Removing the flag lets Exists prove that this very pass stored it. It is stored as true even
    // when the player declines, so the prompt does not return either way.
    Store().Delete("ratingGiven");
    gm->ratingPanel->SetActive(true);
    calls.Clear();
    gm->openStoreForRating(rate);
    EXPECT_FALSE(gm->ratingPanel->activeSelf());
    ASSERT_TRUE(Store().Exists("ratingGiven"));
    EXPECT_EQ(Store().LoadBool("ratingGiven"), std::optional<bool>(true));
    EXPECT_EQ(calls.Count("storePage", "com.Torvaniquest.Ploom7"), rate ? 1 : 0);
    EXPECT_EQ(calls.calls.size(), rate ? 1u : 0u);
  }
}

TEST_F(AdViews, MiniVideoShowsIntoItsRectangleWhenReadyAndHidesAtOnce) {
  // Hidden first so that the check after ShowMiniVideo sees a real change and not the state left
  // by the start.
  gm->HideMiniVideo();
  EXPECT_FALSE(gm->miniVideo->activeSelf());
  EXPECT_EQ(calls.Count("closeAd", "mini_video"), 1);
  gm->ShowMiniVideo();
  EXPECT_TRUE(gm->miniVideo->activeSelf());
  EXPECT_EQ(calls.Count("openAdWhenReady", "mini_video"), 1);
  // The view is placed over the scene's own object, so the very same object has to arrive at the
  // publisher.
  EXPECT_EQ(publisher->lastRect.get(), gm->miniVideo.get());
}

}  // namespace
}  // namespace ss::test
