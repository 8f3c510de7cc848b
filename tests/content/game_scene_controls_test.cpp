// The scene's controls, pressed as a player presses them: the pour buttons and keys 1-3
// reach the controller with their own tap, a pouring tap's button sinks and darkens, the
// home and match buttons open their panels and the panels' buttons close them, the reward
// buttons ask for their reward, the haptics toggle flips its look and the stored setting,
// the customer reaches for the cone, and the match view films the creation once per opening.
#include <gtest/gtest.h>

#include <cmath>

#include "content/CustomerReaction.h"
#include "content/MatchView.h"
#include "core/CreamDispenser.h"
#include "game_scene_fixture.h"
#include "shop_fakes.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace ss::test {
namespace {

using Call = PourRecordingFlow::Call;

GameObject* Named(const char* name) {
  GameObject* go = GameObject::Find(name);
  EXPECT_NE(go, nullptr) << name;
  return go;
}

TEST_F(GameSceneTest, EachPourButtonPressedThroughTheUiPoursFromItsOwnTap) {
  PourRecordingFlow& flow = RecordPours();
  for (int tap = 0; tap < CreamDispenser::kTapCount; ++tap) {
    GameObject* button = gm->dispenerScript->tapBtns[static_cast<std::size_t>(tap)].get();
    flow.calls.clear();
    Press(button);
    EXPECT_EQ(flow.calls, (std::vector<Call>{{"startPouring", tap}})) << "pressing button " << tap;
    Tick(10);
    Release(button);
    EXPECT_EQ(flow.calls, (std::vector<Call>{{"startPouring", tap}, {"stopPouring", tap}}))
        << "releasing button " << tap;
  }
}

TEST_F(GameSceneTest, KeysOneToThreeHoldTheirButtons) {
  PourRecordingFlow& flow = RecordPours();
  const Key keys[] = {Key::Digit1, Key::Digit2, Key::Digit3};
  for (int tap = 0; tap < CreamDispenser::kTapCount; ++tap) {
    flow.calls.clear();
    Input().PushKey(keys[tap], true);
    Tick(8);  // held: one press, however long
    EXPECT_EQ(flow.calls, (std::vector<Call>{{"startPouring", tap}})) << "key " << tap + 1;
    Input().PushKey(keys[tap], false);
    Tick();
    EXPECT_EQ(flow.calls, (std::vector<Call>{{"startPouring", tap}, {"stopPouring", tap}})) << "key " << tap + 1;
  }
  // Two keys together hold two buttons (the twist of two flavours).
  flow.calls.clear();
  Input().PushKey(Key::Digit1, true);
  Input().PushKey(Key::Digit3, true);
  Tick();
  EXPECT_EQ(flow.calls, (std::vector<Call>{{"startPouring", 0}, {"startPouring", 2}}));
  Input().PushKey(Key::Digit1, false);
  Input().PushKey(Key::Digit3, false);
  Tick();
}

TEST_F(GameSceneTest, AKeyDoesNotPressAButtonTheFingerAlreadyHolds) {
  PourRecordingFlow& flow = RecordPours();
  GameObject* first = gm->dispenerScript->tapBtns[0].get();
  Press(first);
  Input().PushKey(Key::Digit1, true);
  Tick();
  Input().PushKey(Key::Digit1, false);
  Tick();
  EXPECT_EQ(flow.calls, (std::vector<Call>{{"startPouring", 0}})) << "the finger still holds the button";
  Release(first);
  EXPECT_EQ(flow.calls, (std::vector<Call>{{"startPouring", 0}, {"stopPouring", 0}}));
}

TEST_F(GameSceneTest, APouringTapsButtonSinksAndDarkensThenComesBack) {
  CreamDispenser& d = *gm->dispenerScript;
  auto shade = [&](int tap) {
    Transform& btn = d.tapBtns[static_cast<std::size_t>(tap)]->transform();
    return btn.GetChild(1)->gameObject().GetComponent<Image>()->color.a;
  };
  auto height = [&](int tap) { return d.tapBtns[static_cast<std::size_t>(tap)]->transform().localPosition().y; };
  for (int tap = 0; tap < CreamDispenser::kTapCount; ++tap) EXPECT_FLOAT_EQ(shade(tap), 0.0f);
  d.StartPouring(1);
  TickSeconds(0.4f);
  EXPECT_NEAR(height(1), 0.0f, 0.01f);
  EXPECT_GT(shade(1), 0.25f);
  EXPECT_FLOAT_EQ(shade(0), 0.0f);
  EXPECT_FLOAT_EQ(shade(2), 0.0f);
  d.StopPouring(1);
  TickSeconds(0.4f);
  EXPECT_NEAR(height(1), CreamDispenser::kButtonUpHeight, 0.01f);
  EXPECT_FLOAT_EQ(shade(1), 0.0f);
}

// Buttons of the home screen and the match card, the panel each opens, and that panel's
// own button that closes it.
TEST_F(GameSceneTest, ButtonsOpenTheirPanelsAndThePanelsCloseThemselves) {
  struct Case {
    const char* button;
    Ref<GameObject> gameManager::*panel;
    const char* closer;                // under the panel
    const char* opensFirst = nullptr;  // a panel the button is on
  };
  const Case cases[] = {
      {"shopBtn", &gameManager::objShopPanel, "card/close"},
      {"turnTableBtn", &gameManager::objSpinPanel, "card/close"},
      {"albumBtn", &gameManager::objPhotoPanel, "card/close"},
      {"galleryBtn", &gameManager::galleryPanel, "card/close"},
      {"frameBtn", &gameManager::framePanel, "card/close", "decorationPanel"},
      {"mysteryBoxNextBtn", &gameManager::mysteryBoxPanel, "card/content/mysteryBoxNextBtn", "mysteryBoxPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    if (c.opensFirst) {
      GameObject* host = c.opensFirst == std::string("matchPanel")        ? gm->matchPanel.get()
                         : c.opensFirst == std::string("decorationPanel") ? gm->decorationPanel.get()
                                                                          : gm->mysteryBoxPanel.get();
      host->SetActive(true);
      // The mystery box shows its next button once the box has paid.
      if (host == gm->mysteryBoxPanel.get()) gm->mysteryBoxNextBtn->SetActive(true);
      TickSeconds(0.3f);
    }
    GameObject* panel = (gm->*c.panel).get();
    if (std::string(c.button) != "mysteryBoxNextBtn") {
      ASSERT_FALSE(panel->activeSelf());
      Click(Named(c.button));
      TickSeconds(0.3f);  // the card has popped in
      EXPECT_TRUE(panel->activeSelf());
    }
    Transform* closer = panel->transform().Find(c.closer);
    ASSERT_NE(closer, nullptr);
    Click(&closer->gameObject());
    TickSeconds(0.25f);  // the fade
    EXPECT_FALSE(panel->activeSelf());
    if (c.opensFirst) {
      gm->decorationPanel->SetActive(false);
      gm->matchPanel->SetActive(false);
    }
  }
}

// An ad facade that notes the rewarded requests.
class RecordingAds final : public AdFacadePort {
 public:
  std::vector<std::string> requests;
  void BindController(gameManager&) override {}
  void MarkFirstSession() override {}
  void ShowPacedInterstitial() override {}
  void ShowRewardedVideo(const std::string& request) override { requests.push_back(request); }
  void OpenRewarded(const std::string&, RewardCallback) override {}
};

TEST_F(GameSceneTest, TheRewardButtonsAskForTheirRewards) {
  PourRecordingFlow& flow = RecordPours();
  auto ads = std::make_shared<RecordingAds>();
  gm->ports.ads = ads;
  gm->matchPanel->SetActive(true);
  TickSeconds(0.3f);
  Transform& panel = gm->matchPanel->transform();
  Click(&panel.Find("btnContainer/tripleBtn")->gameObject());
  EXPECT_EQ(ads->requests, std::vector<std::string>{"decoration"});
  EXPECT_TRUE(flow.calls.empty()) << "the triple reward waits for the video";
  Click(&panel.Find("btnContainer/collectBtn")->gameObject());
  EXPECT_EQ(flow.calls, (std::vector<Call>{{"goToNxtLvl", -1}}));
  // The earn-gems and doubled mystery box videos (the earn-gems button shows while its video is ready).
  auto publisher = std::make_shared<ReadyPublisher>();
  publisher->ready = {"home_tpql"};
  gm->ports.publisher = publisher;
  gm->matchPanel->SetActive(false);
  gm->objShopPanel->SetActive(true);
  TickSeconds(0.3f);
  Click(gm->objEarnGemBtn.get());
  gm->objShopPanel->SetActive(false);
  gm->mysteryBoxPanel->SetActive(true);
  gm->mysteryBoxDoubleBtn->SetActive(true);  // offered once the box has paid
  TickSeconds(0.3f);
  Click(gm->mysteryBoxDoubleBtn.get());
  EXPECT_EQ(ads->requests, (std::vector<std::string>{"decoration", "gems", "mysteryBox"}));
}

TEST_F(GameSceneTest, TheRestartButtonRestartsTheLevel) {
  PourRecordingFlow& flow = RecordPours();
  // As the first pour leaves it: the home menu gone, the restart button in its corner.
  gm->menuPanel->SetActive(false);
  gm->restartBtn->SetActive(true);
  Tick();
  Click(gm->restartBtn.get());
  EXPECT_EQ(flow.calls, (std::vector<Call>{{"restartGame", -1}}));
}

TEST_F(GameSceneTest, TheHapticsToggleFlipsItsLookAndTheStoredSetting) {
  GameObject* toggle = gm->hapticBtn.get();
  auto on = [&] { return toggle->transform().GetChild(0)->gameObject().activeSelf(); };
  auto off = [&] { return toggle->transform().GetChild(1)->gameObject().activeSelf(); };
  // A first launch stores haptics on.
  ASSERT_TRUE(SaveStore::Default().Exists("haptic"));
  ASSERT_TRUE(on() && !off());
  Click(toggle);
  EXPECT_TRUE(!on() && off());
  EXPECT_FALSE(SaveStore::Default().Exists("haptic"));
  EXPECT_FALSE(gm->ports.feedback->HapticsOn());
  Click(toggle);
  EXPECT_TRUE(on() && !off());
  EXPECT_TRUE(SaveStore::Default().Exists("haptic"));
  EXPECT_TRUE(gm->ports.feedback->HapticsOn());
}

TEST_F(GameSceneTest, TheWaitingCustomerReachesForTheConeOnPickup) {
  struct Case {
    const char* parameter;
    bool cheers;
  };
  for (const Case c : {Case{"pickup", false}, Case{"pickupwow", true}}) {
    SCOPED_TRACE(c.parameter);
    GameObject* customer = nullptr;
    for (Transform* child : gm->customers->transform().children())
      if (!customer && child->gameObject().activeSelf()) customer = &child->gameObject();
    ASSERT_NE(customer, nullptr) << "a customer waits";
    auto* reaction = customer->GetComponent<CustomerReaction>();
    ASSERT_NE(reaction, nullptr);
    auto turned = [](const Ref<GameObject>& arm) {
      return Quaternion::Angle(arm->transform().localRotation(), Quaternion::identity()) > 30.0f;
    };
    customer->GetComponent<Animator>()->SetBool(c.parameter, true);
    TickSeconds(0.8f);
    EXPECT_TRUE(reaction->reaching());
    EXPECT_TRUE(turned(reaction->reachArm));
    EXPECT_EQ(turned(reaction->otherArm), c.cheers);
    customer->GetComponent<Animator>()->SetBool(c.parameter, false);
    TickSeconds(0.8f);
    EXPECT_FALSE(reaction->reaching());
    EXPECT_FALSE(turned(reaction->reachArm));
  }
}

TEST_F(GameSceneTest, TheMatchViewFilmsTheCreationOncePerOpening) {
  auto* view = gm->matchPanel->GetComponent<MatchView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->matchCam);
  EXPECT_EQ(view->matchCam->targetTexture, gm->matchTexture);
  EXPECT_EQ(view->renders(), 0);
  gm->matchPanel->SetActive(true);
  Tick(5);
  EXPECT_EQ(view->renders(), 1);
  gm->matchPanel->SetActive(false);
  Tick();
  gm->matchPanel->SetActive(true);
  Tick();
  EXPECT_EQ(view->renders(), 2);
}

}  // namespace
}  // namespace ss::test
